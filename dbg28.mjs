import { chromium } from 'playwright-core';
import { spawn } from 'node:child_process';
const server = spawn('python3', ['-m', 'http.server', '8930', '--bind', '127.0.0.1', '--directory', process.argv[2]], { stdio: 'ignore' });
await new Promise(r => setTimeout(r, 800));
const b = await chromium.launch({ executablePath: '/usr/bin/chromium', args: ['--disable-gpu'] });
const page = await b.newPage({ viewport: { width: 800, height: 600 }, deviceScaleFactor: 1 });
await page.clock.install({ time: 0 }); await page.clock.pauseAt(1000);
await page.goto(`http://127.0.0.1:8930/site/tirlo.html?VGAPC_PACE=virtual`);
for (let i = 0; i < 200; ++i) { await page.clock.runFor(50); const im = await page.evaluate(() => Number(document.getElementById('screen').dataset.images)); if (im >= 20) break; }
await page.keyboard.press('Space');
for (let i = 0; i < 300; ++i) { await page.clock.runFor(16); const s = await page.evaluate(() => document.getElementById('status').textContent); if (s.startsWith('ended')) break; }
const r = await page.evaluate(() => { const c = document.getElementById('screen'); const d = c.getContext('2d').getImageData(0,0,c.width,c.height).data; const lit=[]; for (let i=0;i<d.length;i+=4) if (d[i]||d[i+1]||d[i+2]) { const p=i/4; lit.push([p%c.width, Math.floor(p/c.width)]); } return {w:c.width,h:c.height,n:lit.length, first:lit.slice(0,3), con: document.getElementById('console').textContent}; });
console.log(JSON.stringify(r));
await b.close(); server.kill();
