// tools/serve-web.sh as a newcomer runs it: it builds the web build and the service emulator
// (through cmake, which rebuilds what is missing or out of date), then serves the page with the
// emulator beside it answering the page's origin. Its cmake is watched through a wrapper on PATH.
import { test } from "node:test";
import assert from "node:assert/strict";
import { spawn, execFileSync } from "node:child_process";
import { createServer } from "node:net";
import { existsSync, mkdtempSync, writeFileSync, readFileSync, chmodSync } from "node:fs";
import path from "node:path";
import os from "node:os";
import { siteFolder, emulatorPath, closedAddress } from "./harness.mjs";

const sourceRoot = path.resolve(path.dirname(new URL(import.meta.url).pathname), "../..");
// The script builds in the source tree's own build folders: the test runs where they are built
// already, so that it never starts a whole build of its own.
const why = !existsSync(path.join(siteFolder(), "index.html")) ? "no web build"
          : !emulatorPath() ? "no orlo-emulator built"
          : null;

function realCmake() {
  return execFileSync("sh", ["-c", "command -v cmake"], { encoding: "utf8" }).trim();
}

async function answer(url, init, until) {
  for (;;) {
    try {
      return await fetch(url, init);
    } catch (e) {
      if (Date.now() > until) throw e;
      await new Promise((r) => setTimeout(r, 100));
    }
  }
}

test("serve-web builds the web build and the emulator, then serves both", { skip: why || false, timeout: 300000 }, async () => {
  const tools = mkdtempSync(path.join(os.tmpdir(), "mergeworks-serve-"));
  const log = path.join(tools, "cmake.log");
  writeFileSync(path.join(tools, "cmake"), `#!/bin/sh\necho "$*" >> "${log}"\nexec "${realCmake()}" "$@"\n`);
  chmodSync(path.join(tools, "cmake"), 0o755);
  const port = Number(new URL(await closedAddress()).port), servicePort = Number(new URL(await closedAddress()).port);

  const child = spawn(path.join(sourceRoot, "tools/serve-web.sh"), ["--port", String(port), "--service-port", String(servicePort)],
                      { detached: true, stdio: ["ignore", "pipe", "pipe"],
                        env: { ...process.env, PATH: `${tools}:${process.env.PATH}` } });
  let out = "";
  child.stdout.on("data", (c) => { out += c; });
  child.stderr.on("data", (c) => { out += c; });
  const exited = new Promise((r) => child.once("exit", r));
  try {
    let ready = false;
    await Promise.race([
      new Promise((resolve) => child.stdout.on("data", () => { if (/serve-web: open /.test(out)) resolve(ready = true); })),
      exited.then((code) => { if (!ready) throw new Error(`serve-web stopped (${code}):\n${out}`); }),
    ]);
    const origin = `http://127.0.0.1:${port}`;
    assert.match(out, new RegExp(`open ${origin}/\\?service-url=http://127\\.0\\.0\\.1:${servicePort} `));

    const calls = readFileSync(log, "utf8");
    assert.match(calls, /^--build --preset web\b/m, calls);
    assert.match(calls, /^--build --preset release .*--target orlo-emulator/m, calls);

    const until = Date.now() + 15000;
    const page = await answer(`${origin}/`, {}, until);
    assert.equal(page.status, 200);
    assert.match(await page.text(), /mergeworks-web\.js/);
    const config = await answer(`http://127.0.0.1:${servicePort}/config.json`, { headers: { Origin: origin } }, until);
    assert.equal(config.status, 200);
    assert.equal(config.headers.get("access-control-allow-origin"), origin);
    assert.ok(typeof (await config.json()) === "object");
  } finally {
    if (child.exitCode === null) process.kill(-child.pid, "SIGTERM"); // the script and the two servers it started
    await exited;
  }
});

// The service's port already taken: the page is not served without its service; the script stops
// with the emulator's reason, and the page's server it started stops with it.
test("serve-web stops when the service's port is taken", { skip: why || false, timeout: 300000 }, async () => {
  const taken = createServer();
  await new Promise((r) => taken.listen(0, "127.0.0.1", r));
  const port = Number(new URL(await closedAddress()).port);
  try {
    const child = spawn(path.join(sourceRoot, "tools/serve-web.sh"), ["--port", String(port), "--service-port", String(taken.address().port)],
                        { detached: true, stdio: ["ignore", "pipe", "pipe"] });
    let out = "";
    child.stdout.on("data", (c) => { out += c; });
    child.stderr.on("data", (c) => { out += c; });
    const timer = setTimeout(() => process.kill(-child.pid, "SIGTERM"), 240000);
    const code = await new Promise((r) => child.once("exit", r));
    clearTimeout(timer);
    assert.notEqual(code, 0, out);
    assert.match(out, /cannot bind/);
    assert.match(out, /serve-web: a server stopped/);
    let serving = true; // the page's server is sent its stop as the script ends: a moment to go
    for (let i = 0; serving && i < 30; ++i) {
      serving = await fetch(`http://127.0.0.1:${port}/`).then(() => true, () => false);
      if (serving) await new Promise((r) => setTimeout(r, 100));
    }
    assert.equal(serving, false, "the page's server stopped too");
  } finally {
    await new Promise((r) => taken.close(r));
  }
});
