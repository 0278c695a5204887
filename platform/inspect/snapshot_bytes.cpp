// The snapshot's bytes: a mark of this layout, the records, then the
// keyboard buffer, the port writes and display memory, each after its
// length in elements.
#include "inspect/snapshot_bytes.h"

#include <cstring>
#include <type_traits>

namespace pc {

namespace {

// The records' sizes added up: bytes of another layout are refused.
constexpr uint32_t layoutMark = static_cast<uint32_t>(
    sizeof(Snapshot::frame) + sizeof(BeamPosition) + 2 * sizeof(Registers) + sizeof(FrameLatch) +
    sizeof(PictureTiming) + sizeof(ColourTable) + sizeof(Mouse) + sizeof(PortWrite));

class Writer {
public:
    template <class T>
    void put(const T& value) {
        static_assert(std::is_trivially_copyable_v<T>);
        const auto* at = reinterpret_cast<const uint8_t*>(&value);
        bytes.insert(bytes.end(), at, at + sizeof value);
    }
    template <class T>
    void putList(const std::vector<T>& list) {
        static_assert(std::is_trivially_copyable_v<T>);
        put(static_cast<uint32_t>(list.size()));
        const auto* at = reinterpret_cast<const uint8_t*>(list.data());
        bytes.insert(bytes.end(), at, at + list.size() * sizeof(T));
    }
    std::vector<uint8_t> bytes;
};

class Reader {
public:
    explicit Reader(std::span<const uint8_t> bytes) : rest_(bytes) {}
    template <class T>
    bool get(T& value) {
        static_assert(std::is_trivially_copyable_v<T>);
        if (rest_.size() < sizeof value) return false;
        std::memcpy(&value, rest_.data(), sizeof value);
        rest_ = rest_.subspan(sizeof value);
        return true;
    }
    template <class T>
    bool getList(std::vector<T>& list) {
        uint32_t count = 0;
        if (!get(count) || rest_.size() / sizeof(T) < count) return false;
        list.resize(count);
        std::memcpy(list.data(), rest_.data(), count * sizeof(T));
        rest_ = rest_.subspan(count * sizeof(T));
        return true;
    }
    bool atEnd() const { return rest_.empty(); }

private:
    std::span<const uint8_t> rest_;
};

// The fields in one order for both ways, `io` a Writer's put or a Reader's get.
template <class Snap, class Io>
bool eachRecord(Snap& s, Io io) {
    return io(s.frame) && io(s.ns) && io(s.beam) && io(s.inputStatus1) && io(s.registers) &&
           io(s.hasPrevious) && io(s.previous) && io(s.latch) && io(s.timing) && io(s.colours) &&
           io(s.biosData) && io(s.mouse) && io(s.displayMemoryReads) && io(s.displayMemoryWrites);
}

}  // namespace

std::vector<uint8_t> snapshotBytes(const Snapshot& s) {
    Writer w;
    w.put(layoutMark);
    eachRecord(s, [&](const auto& field) {
        w.put(field);
        return true;
    });
    w.putList(s.keyboardBuffer);
    w.putList(s.portWrites);
    w.putList(s.planes);
    return std::move(w.bytes);
}

std::optional<Snapshot> snapshotFromBytes(std::span<const uint8_t> bytes) {
    Reader r(bytes);
    Snapshot s;
    uint32_t mark = 0;
    if (!r.get(mark) || mark != layoutMark) return std::nullopt;
    if (!eachRecord(s, [&](auto& field) { return r.get(field); })) return std::nullopt;
    if (!r.getList(s.keyboardBuffer) || !r.getList(s.portWrites) || !r.getList(s.planes) ||
        !r.atEnd())
        return std::nullopt;
    if (!s.planes.empty() && s.planes.size() != 4 * planeSize) return std::nullopt;
    return s;
}

}  // namespace pc
