// Measures the web build in headless Chromium: how soon a cold page shows the board, the
// WebAssembly module's compressed size, and what a frame with a full board costs (the game's
// step, the drawing and the copy to the page's canvas), idle and repainted whole.
//   NODE_PATH=/usr/share/nodejs node bench/web/page_bench.mjs
// Needs the web build, Chromium and tests/web's npm packages (tools/setup.sh).
import { readFileSync } from "node:fs";
import path from "node:path";
import zlib from "node:zlib";
import { serve, launch, siteFolder, missing, waitForScene, frames } from "../../tests/web/harness.mjs";

const why = missing();
if (why) {
  console.error(`page_bench: cannot run: ${why}`);
  process.exit(2);
}

const mib = (n) => (n / 1048576).toFixed(2) + " MiB";
const wasm = readFileSync(path.join(siteFolder(), "mergeworks-web.wasm"));
const gzip = zlib.gzipSync(wasm, { level: 9 }).length;
const brotli = zlib.brotliCompressSync(wasm).length;
console.log(`wasm: ${mib(wasm.length)}, gzip -9 ${mib(gzip)}, brotli ${mib(brotli)} (goal: under 4 MiB compressed)`);

const server = await serve(siteFolder());
const browser = await launch();
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

// A cold start: a new context has an empty cache and empty storage.
const shown = [];
for (let run = 0; run < 5; ++run) {
  const context = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 3 });
  const page = await context.newPage();
  await page.goto(server.url + "?seed=1");
  const ms = await page.waitForFunction(() => {
    const m = window.mergeworks;
    if (!m || m.state().scene !== "Main" || m.state().cells.length !== 16) return false;
    return performance.now();
  }, null, { polling: "raf", timeout: 20000 });
  shown.push(await ms.jsonValue());
  await context.close();
}
console.log(`board shown after ${median(shown).toFixed(0)} ms from a cold cache (median of 5; runs ${shown.map((x) => x.toFixed(0)).join(", ")}; ` +
            "the splash holds for 1 s by design; goal: under 2000 ms)");

// A full board at 1080 x 1920 canvas pixels.
const context = await browser.newContext({ viewport: { width: 360, height: 640 }, deviceScaleFactor: 3 });
const page = await context.newPage();
await page.goto(server.url + "?dev&seed=1");
await waitForScene(page);
await page.evaluate(() => {
  for (let cell = 0; cell < 16; ++cell) window.mergeworks.dev({ action: "spawn", level: cell * 13, cell });
});
await page.waitForTimeout(2000);
let copies = [];
async function sample(n, whole) {
  const out = [];
  copies = [];
  for (let i = 0; i < n; ++i) {
    if (whole) await page.evaluate(() => window.mergeworks.repaintAll());
    await frames(page, 1);
    const [frame, copy] = await page.evaluate(() => [window.mergeworks.frameMs(), window.mergeworks.copyMs()]);
    out.push(frame);
    copies.push(copy);
  }
  return out;
}
const size = await page.evaluate(() => window.mergeworks.state().canvas);
const idle = [await sample(200, false), copies];
const repainted = [await sample(60, true), copies];
const report = (name, [xs, copy]) =>
  `${name}: median ${median(xs).toFixed(2)} ms (of which the copy to the page ${median(copy).toFixed(2)} ms), ` +
  `worst ${Math.max(...xs).toFixed(2)} ms over ${xs.length} frames`;
console.log(`frame with a full board at ${size.width} x ${size.height} (goal: under 8 ms)`);
console.log("  " + report("idle play", idle));
console.log("  " + report("repainted whole", repainted));
console.log(`  idle play at 40 frames a second: ${(median(idle[0]) * 4).toFixed(1)} % of a core`);
await browser.close();
await server.close();
