// The web build against the service emulator on loopback, as tools/serve-web.sh serves it beside
// the page: the configuration download and its fallback, the simulated rewarded videos, the
// browser's reachability, and the NFT layer's wallet with its secrets kept out of storage.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { serve, launch, siteFolder, missing, waitForScene, frames, emulatorPath, startEmulator, closedAddress,
         node, tapNode } from "./harness.mjs";

const why = missing() ?? (emulatorPath() ? null : "no orlo-emulator built (cmake --build --preset release)");
let server, browser, emulator;

before(async () => {
  if (why) return;
  server = await serve(siteFolder());
  emulator = await startEmulator(server.url.replace(/\/$/, ""));
  browser = await launch();
});

after(async () => {
  await browser?.close();
  await emulator?.close();
  await server?.close();
});

const X2_BUTTON = "Canvas/DoubleProductionButton";
const X2_WATCH = "Canvas/DoubleProductionPanel/Window/WatchButton";

async function phone(query) {
  const context = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 2,
                                             isMobile: true, hasTouch: true });
  const page = await context.newPage();
  const problems = [];
  page.on("pageerror", (e) => problems.push(e.message));
  await page.goto(server.url + "?dev&seed=7&skip-tutorial" + query);
  await waitForScene(page);
  return { context, page, problems };
}

const state = (page) => page.evaluate(() => window.mergeworks.state());

// The video buttons take their look a second into the game.
async function videoButtonsChecked(page) {
  await frames(page, 60);
}

test("the configuration is downloaded from the service, cached, and the cache serves a failed download",
     { skip: why || false }, async () => {
  const { context, page, problems } = await phone(`&service-url=${emulator.url}`);
  await page.waitForFunction(() => window.mergeworks.state().config.pipeline === "server", null, { timeout: 15000 });
  const s = await state(page);
  assert.equal(s.serviceUrl, emulator.url);
  assert.equal(s.config.url, emulator.url + "/config.json");
  assert.equal(s.config.applied, true);
  assert.equal(s.config.values.weapons_upgrade_cost_factor, "3.6");
  assert.match(s.config.debugText, new RegExp("config loaded from server: {2}" + emulator.url.replace(/\./g, "\\.")));
  assert.ok(s.ABTEST, "the player was placed in a cohort or the reference group");
  const cached = await page.evaluate(() => window.localStorage.getItem("mergeworks/files/save.txt"));
  assert.ok(cached && cached.includes("bonus_boxes_sooner"), "the document is cached in the browser's storage");

  // No answer: the player already has a cohort, so the cached document is used, without a dialog.
  await page.goto(server.url + `?dev&seed=7&skip-tutorial&config-url=${await closedAddress()}/config.json`);
  await waitForScene(page);
  await page.waitForFunction(() => window.mergeworks.state().config.pipeline === "cache", null, { timeout: 15000 });
  const again = await state(page);
  assert.equal(again.ABTEST, s.ABTEST);
  assert.equal(again.config.values.weapons_upgrade_cost_factor, "3.6");
  assert.ok(again.log.some((line) => line.startsWith("error: ERROR: ")), again.log.join("\n"));
  assert.deepEqual(again.active, s.active, "no dialog");
  assert.deepEqual(problems, []);
  await context.close();
});

test("a new player whose download fails keeps the built-in values and gets no cohort", { skip: why || false }, async () => {
  const { context, page } = await phone(`&config-url=${await closedAddress()}/config.json`);
  await page.waitForFunction(() => window.mergeworks.state().config.applied === true, null, { timeout: 15000 });
  const s = await state(page);
  assert.equal(s.config.pipeline, "built-in");
  assert.equal(s.ABTEST, null);
  assert.ok(s.log.some((line) => line.includes("ERROR: ")), s.log.join("\n"));
  await context.close();
});

test("video buttons are grey without ?simulate-ads", { skip: why || false }, async () => {
  const { context, page } = await phone(`&service-url=${emulator.url}`);
  const s = await state(page);
  assert.equal(s.ads.provider, "inert");
  assert.equal(s.ads.available, false);
  await videoButtonsChecked(page);
  await tapNode(page, X2_BUTTON);
  const watch = await node(page, X2_WATCH);
  assert.equal(watch.active, true);
  assert.match(watch.image.sprite, /gray|grey/);
  assert.equal(watch.button.interactable, false);
  await context.close();
});

// The simulated video's screen: the countdown ends in a reward, skip cancels it.
for (const { name, skip, rewarded, result } of [
  { name: "watched to the end", skip: false, rewarded: true, result: "watched" },
  { name: "skipped", skip: true, rewarded: false, result: "canceled" },
]) {
  test(`with ?simulate-ads a video plays on its own screen: ${name}`, { skip: why || false }, async () => {
    const { context, page, problems } = await phone(`&service-url=${emulator.url}&simulate-ads`);
    const before = await state(page);
    assert.equal(before.ads.provider, "simulated");
    assert.equal(before.ads.realtime, true);
    await videoButtonsChecked(page);
    await tapNode(page, X2_BUTTON);
    const watch = await node(page, X2_WATCH);
    assert.doesNotMatch(watch.image.sprite, /gray|grey/);
    assert.equal(watch.button.interactable, true);
    await tapNode(page, X2_WATCH);
    const screen = await node(page, "Canvas/AdVideoScreen");
    assert.equal(screen.active, true);
    assert.equal((await state(page)).ads.playing, true);
    if (skip) await tapNode(page, "Canvas/AdVideoScreen/SkipButton");
    await page.waitForFunction(() => !window.mergeworks.state().ads.playing, null, { timeout: 8000 });
    await frames(page, 4);
    const after = await state(page);
    assert.equal(after.ads.rewardsGranted - before.ads.rewardsGranted, rewarded ? 1 : 0);
    assert.equal((await node(page, "Canvas/AdVideoScreen")).active, false);
    const events = await page.evaluate(() => window.mergeworks.analytics());
    const ad = events.filter((e) => e.params.ad_type !== undefined);
    assert.ok(ad.some((e) => String(e.params.result).toLowerCase().includes(result)), JSON.stringify(ad));
    assert.deepEqual(problems, []);
    await context.close();
  });
}

test("the browser's offline and online events reach the game", { skip: why || false }, async () => {
  const { context, page } = await phone(`&service-url=${emulator.url}`);
  assert.equal((await state(page)).online, true);
  await context.setOffline(true);
  await page.waitForFunction(() => window.mergeworks.state().online === false, null, { timeout: 5000 });
  await page.evaluate(() => window.mergeworks.dev({ action: "nft_enter" }));
  await waitForScene(page, "Nft");
  await page.waitForFunction(() => window.mergeworks.node("Canvas/OfflinePanel")?.active === true, null, { timeout: 5000 });
  assert.equal((await state(page)).nft.reachable, false);
  await context.setOffline(false);
  await page.waitForFunction(() => window.mergeworks.state().online === true, null, { timeout: 5000 });
  await context.close();
});

// The sign-in panel, once the NFT layer's loading screen over it has gone.
async function signInShown(page) {
  await page.waitForFunction(() => window.mergeworks.node("Canvas/AuthPanel")?.active === true &&
                                   window.mergeworks.node("Canvas/LoadingPanel")?.active === false, null, { timeout: 10000 });
}

test("the Wallet button signs a guest in against the service; the secrets never reach storage",
     { skip: why || false }, async () => {
  const { context, page, problems } = await phone(`&service-url=${emulator.url}`);
  const created = page.waitForResponse((r) => r.request().method() === "POST" && /\/players$/.test(r.url()));
  await tapNode(page, "Canvas/WalletButton");
  await waitForScene(page, "Nft");
  await signInShown(page);
  await tapNode(page, "Canvas/AuthPanel/Window/Guest"); // the privacy box starts ticked
  const account = await (await created).json();
  assert.ok(account.user_token && account.privatekey);
  await page.waitForFunction(() => window.mergeworks.node("Canvas/TutorialPanel/Window/Step0/Next")?.active === true,
                             null, { timeout: 15000 });
  await tapNode(page, "Canvas/TutorialPanel/Window/Step0/Next");
  await tapNode(page, "Canvas/TutorialPanel/Window/Step1/Next");
  await tapNode(page, "Canvas/TutorialPanel/Window/Step2/GetStarted");
  await page.waitForFunction(() => window.mergeworks.state().nft?.project === "Clockwork Legion", null, { timeout: 15000 });
  const s = await state(page);
  assert.equal(s.nft.signedIn, true);
  assert.equal(s.nft.address, account.address);
  assert.equal((await node(page, "Canvas/GamePanel")).active, true);
  assert.ok(s.log.some((line) => line.includes("for this session only")), s.log.join("\n"));

  // Everything the page stored, read back as text: no secret in it.
  const stored = await page.evaluate(() => {
    const all = [];
    for (let i = 0; i < window.localStorage.length; ++i) {
      const key = window.localStorage.key(i);
      all.push(key + "=" + window.localStorage.getItem(key));
    }
    for (let i = 0; i < window.sessionStorage.length; ++i) all.push(window.sessionStorage.getItem(window.sessionStorage.key(i)));
    return all.join("\n");
  });
  assert.ok(stored.includes("mergeworks/files/SaveGame/vantor_data.bin"), "the account is stored");
  for (const secret of [account.user_token, account.privatekey]) assert.ok(!stored.includes(secret), "a secret in storage");

  // Loaded again, the page has lost the secrets: the account is set aside and the wallet signs in anew.
  await page.reload();
  await waitForScene(page);
  const reloaded = await state(page);
  assert.ok(reloaded.log.some((line) => line.includes(account.address) && line.includes("signed out")),
            reloaded.log.join("\n"));
  await tapNode(page, "Canvas/WalletButton");
  await waitForScene(page, "Nft");
  await signInShown(page);
  assert.equal((await state(page)).nft.signedIn, false);
  assert.deepEqual(problems, []);
  await context.close();
});
