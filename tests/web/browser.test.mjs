// The web build in headless Chromium: loading, touch play, a second finger, reloads, hiding
// the page, and a phone-sized picture that fills a tall phone. Run with `node --test` (NODE_PATH=/usr/share/nodejs).
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { serve, launch, siteFolder, missing, waitForScene, cellCentre, frames, node } from "./harness.mjs";

const why = missing();
let server, browser;

before(async () => {
  if (why) return;
  server = await serve(siteFolder());
  browser = await launch();
});

after(async () => {
  await browser?.close();
  await server?.close();
});

// A phone-sized touch page of the game with developer actions, on its own storage. It downloads
// no configuration (an empty ?config-url=): whatever listens on this machine's service port is
// none of these tests' business; services.test.mjs runs the page against its own emulator. The
// classic game makes its NFT account in the background a few seconds after it starts: without a
// service that request is refused, which the browser reports on the console by itself.
const refusedRequest = "Failed to load resource: net::ERR_CONNECTION_REFUSED";
async function phonePage(extra = {}) {
  const context = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 3,
                                             isMobile: true, hasTouch: true, ...extra });
  const page = await context.newPage();
  const problems = [];
  page.on("console", (m) => { if (m.type() === "error" && m.text() !== refusedRequest) problems.push(m.text()); });
  page.on("pageerror", (e) => problems.push(e.message));
  await page.goto(server.url + "?dev&seed=7&skip-tutorial&config-url=");
  await waitForScene(page);
  return { context, page, problems };
}

// One finger's drag between two cells through the browser's touch input, with `during` run
// half-way (while the finger is down).
async function touchDrag(page, from, to, during) {
  const cdp = await page.context().newCDPSession(page);
  const a = await cellCentre(page, from), b = await cellCentre(page, to);
  const point = (p, id = 0) => ({ x: p.x, y: p.y, id });
  await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [point(a)] });
  await frames(page, 2);
  const steps = 6;
  for (let i = 1; i <= steps; ++i) {
    const p = { x: a.x + ((b.x - a.x) * i) / steps, y: a.y + ((b.y - a.y) * i) / steps };
    if (during && i === steps / 2) await during(cdp, p);
    await cdp.send("Input.dispatchTouchEvent", { type: "touchMove", touchPoints: [point(p)] });
    await frames(page, 1);
  }
  await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  await frames(page, 4);
}

function cell(state, index) {
  return state.cells.find((c) => c.index === index);
}

// The game refuses to save in its first seconds after the board appears (a crash loop must not
// write over a good save): tests of saving play past them.
async function pastFirstSeconds(page) {
  await page.waitForTimeout(3500);
}

async function spawnPair(page, a, b) {
  await page.evaluate(([x, y]) => {
    window.mergeworks.dev({ action: "spawn", level: 0, cell: x });
    window.mergeworks.dev({ action: "spawn", level: 0, cell: y });
  }, [a, b]);
  await frames(page, 3);
}

test("the page loads and shows the board without console errors", { skip: why || false }, async () => {
  const { context, page, problems } = await phonePage();
  await frames(page, 20);
  const state = await page.evaluate(() => window.mergeworks.state());
  assert.equal(state.cells.length, 16);
  assert.ok(state.frame > 0);
  assert.deepEqual(problems, []);
  await context.close();
});

test("a touch drag merges two level-0 minions", { skip: why || false }, async () => {
  const { context, page, problems } = await phonePage();
  await spawnPair(page, 5, 6);
  await touchDrag(page, 5, 6);
  const state = await page.evaluate(() => window.mergeworks.state());
  assert.equal(cell(state, 5).IsEmpty, true, JSON.stringify(cell(state, 5)));
  assert.equal(cell(state, 6).item, "minion");
  assert.equal(cell(state, 6).level, 1);
  assert.ok(state.LastUnlockedMinion >= 1);
  assert.deepEqual(problems, []);
  await context.close();
});

test("a second finger cancels a drag", { skip: why || false }, async () => {
  const { context, page } = await phonePage();
  await spawnPair(page, 9, 10);
  const far = await cellCentre(page, 0);
  await touchDrag(page, 9, 10, async (cdp, p) => {
    await cdp.send("Input.dispatchTouchEvent", { type: "touchStart",
                                                 touchPoints: [{ ...p, id: 0 }, { x: far.x, y: far.y, id: 1 }] });
    await frames(page, 1);
    await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [{ ...p, id: 0 }] });
    await frames(page, 1);
  });
  const state = await page.evaluate(() => window.mergeworks.state());
  for (const index of [9, 10]) {
    assert.equal(cell(state, index).item, "minion", `cell ${index}: ${JSON.stringify(cell(state, index))}`);
    assert.equal(cell(state, index).level, 0);
  }
  await context.close();
});

test("a reload keeps the board and the coins", { skip: why || false }, async () => {
  const { context, page, problems } = await phonePage();
  await pastFirstSeconds(page);
  await page.evaluate(() => window.mergeworks.dev({ action: "set_coins", amount: 123456 }));
  await spawnPair(page, 2, 3);
  await touchDrag(page, 2, 3);
  const before = await page.evaluate(() => window.mergeworks.state());
  assert.equal(cell(before, 3).level, 1);
  await page.reload();
  await waitForScene(page);
  await frames(page, 2);
  const afterReload = await page.evaluate(() => window.mergeworks.state());
  assert.ok(afterReload.TotalCoins >= 123456, `coins ${afterReload.TotalCoins}`);
  for (const c of before.cells.filter((x) => x.item === "minion")) {
    assert.deepEqual({ item: cell(afterReload, c.index).item, level: cell(afterReload, c.index).level },
                     { item: "minion", level: c.level }, `cell ${c.index}`);
  }
  assert.deepEqual(problems, []);
  await context.close();
});

test("hiding the page pauses and saves the game; showing it resumes", { skip: why || false }, async () => {
  const { context, page } = await phonePage();
  const setHidden = (hidden) => page.evaluate((h) => {
    Object.defineProperty(document, "visibilityState", { configurable: true, get: () => (h ? "hidden" : "visible") });
    Object.defineProperty(document, "hidden", { configurable: true, get: () => h });
    document.dispatchEvent(new Event("visibilitychange"));
  }, hidden);
  await pastFirstSeconds(page);
  await page.evaluate(() => window.mergeworks.dev({ action: "set_coins", amount: 4242 }));
  await page.evaluate(() => window.localStorage.clear());
  await setHidden(true);
  const hidden = await page.evaluate(() => window.mergeworks.state());
  assert.equal(hidden.paused, true);
  const stored = await page.evaluate(() => window.localStorage.getItem("mergeworks/prefs"));
  assert.equal(JSON.parse(stored).TotalCoins?.s, "4242", "the game is saved when the page is hidden");
  await page.waitForTimeout(400);
  const stillHidden = await page.evaluate(() => window.mergeworks.state());
  assert.equal(stillHidden.time, hidden.time, "no game time passes while hidden");
  await setHidden(false);
  await frames(page, 10);
  const shown = await page.evaluate(() => window.mergeworks.state());
  assert.equal(shown.paused, false);
  assert.ok(shown.time > hidden.time);
  assert.ok(shown.time - hidden.time < 1, "the time away is not played as one frame");
  await context.close();
});

// What a screenshot shows: its size, how many colours a sample of it has, and the share of the
// pixels in the top and bottom `band` (a fraction of its height) that have the page's own colour
// (#0a0814, the bars around the game's picture).
async function measure(context, shot, band = 0.05) {
  const page = await context.newPage();
  const stats = await page.evaluate(async ([base64, band]) => {
    const img = new Image();
    img.src = "data:image/png;base64," + base64;
    await img.decode();
    const c = document.createElement("canvas");
    c.width = img.width;
    c.height = img.height;
    const g = c.getContext("2d");
    g.drawImage(img, 0, 0);
    const data = g.getImageData(0, 0, c.width, c.height).data;
    const colours = new Set();
    for (let i = 0; i < data.length; i += 4 * 97) colours.add((data[i] << 16) | (data[i + 1] << 8) | data[i + 2]);
    const rows = Math.max(1, Math.round(c.height * band));
    const bare = (y0) => {
      let n = 0;
      for (let y = y0; y < y0 + rows; ++y)
        for (let x = 0; x < c.width; ++x) {
          const i = (y * c.width + x) * 4;
          if (Math.abs(data[i] - 0x0a) <= 2 && Math.abs(data[i + 1] - 0x08) <= 2 && Math.abs(data[i + 2] - 0x14) <= 2) ++n;
        }
      return n / (rows * c.width);
    };
    return { width: img.width, height: img.height, colours: colours.size, bareTop: bare(0), bareBottom: bare(c.height - rows) };
  }, [shot.toString("base64"), band]);
  await page.close();
  return stats;
}

test("a phone-sized screenshot shows a picture", { skip: why || false }, async () => {
  const { context, page } = await phonePage();
  await frames(page, 10);
  const shot = await page.screenshot({ path: process.env.MW_WEB_SHOT || undefined });
  const stats = await measure(context, shot);
  assert.deepEqual([stats.width, stats.height], [1170, 2532]);
  assert.ok(stats.colours > 100, `${stats.colours} colours`);
  await context.close();
});

// A 390 x 844 phone is taller than the game's 9:16: the game is laid out on a taller canvas, so
// its picture fills the screen (no bars above or below), the top bar reaches the top edge, the
// drop button's row stays in the lower part, and the board is still played by touch.
test("a tall phone's screen is filled from top to bottom", { skip: why || false }, async () => {
  const { context, page, problems } = await phonePage();
  await frames(page, 10);
  const stats = await measure(context, await page.screenshot());
  assert.ok(stats.bareTop < 0.01 && stats.bareBottom < 0.01, JSON.stringify(stats));
  const state = await page.evaluate(() => window.mergeworks.state());
  assert.equal(state.canvas.layoutWidth, 720);
  assert.ok(Math.abs(state.canvas.layoutHeight - (720 * state.canvas.height) / state.canvas.width) < 1,
            JSON.stringify(state.canvas));
  const bar = await node(page, "Canvas/TopBar"), upgrades = await node(page, "Canvas/UpgradesButton");
  const height = state.canvas.height;
  assert.ok(bar.centre.y < height * 0.05, `top bar at ${bar.centre.y} of ${height}`);
  assert.ok(upgrades.centre.y > height * 0.75, `upgrades button at ${upgrades.centre.y} of ${height}`);
  await spawnPair(page, 12, 13);
  await touchDrag(page, 12, 13);
  const after = await page.evaluate(() => window.mergeworks.state());
  assert.equal(cell(after, 13).level, 1, JSON.stringify(cell(after, 13)));
  assert.deepEqual(problems, []);
  await context.close();
});
