// Serves the web build on a loopback port and starts Debian's Chromium through playwright-core.
import { createServer } from "node:http";
import { readFile } from "node:fs/promises";
import { existsSync } from "node:fs";
import { execFileSync, spawn } from "node:child_process";
import { createServer as createTcpServer } from "node:net";
import path from "node:path";
import os from "node:os";
import { mkdtempSync } from "node:fs";

const types = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
};

// The build's site folder: MW_WEB_SITE, or build/web of the source tree.
export function siteFolder() {
  if (process.env.MW_WEB_SITE) return process.env.MW_WEB_SITE;
  return path.resolve(path.dirname(new URL(import.meta.url).pathname), "../../build/web/apps/mergeworks-web/site");
}

const sourceRoot = path.resolve(path.dirname(new URL(import.meta.url).pathname), "../..");

// The service emulator of the optimised build: MW_EMULATOR, or build/release of the source tree.
export function emulatorPath() {
  const file = process.env.MW_EMULATOR || path.join(sourceRoot, "build/release/apps/orlo-emulator/orlo-emulator");
  return existsSync(file) ? file : null;
}

// The service emulator on a free loopback port, as tools/serve-web.sh runs it beside the page:
// CORS answers for `origin`, the shipped configuration document at /config.json, a few traders.
// Resolves to { url, close }.
export function startEmulator(origin) {
  const child = spawn(emulatorPath(), ["--port", "0", "--quiet", "--allow-origin", origin,
                                       "--config-file", path.join(sourceRoot, "assets/remote-config.json"),
                                       "--seed-traders", "3", "--new-wallet-wei", "20000000000000000"],
                      { stdio: ["ignore", "pipe", "inherit"], env: { ...process.env, MW_SOURCE_DIR: sourceRoot } });
  return new Promise((resolve, reject) => {
    let out = "";
    const stopped = new Promise((r) => child.once("exit", r));
    const early = (code) => reject(new Error(`the emulator stopped (${code}): ${out}`));
    child.on("error", reject);
    child.on("exit", early);
    const listening = (chunk) => {
      out += chunk;
      const found = /listening on (http:\/\/[^\s]+)/.exec(out);
      if (!found) return;
      child.off("exit", early);
      child.stdout.off("data", listening);
      child.stdout.resume(); // its last line is read and dropped
      resolve({ url: found[1], close: () => { if (child.exitCode === null) child.kill("SIGTERM"); return stopped; } });
    };
    child.stdout.on("data", listening);
  });
}

// An address on loopback where nothing listens.
export function closedAddress() {
  return new Promise((resolve) => {
    const probe = createTcpServer().listen(0, "127.0.0.1", () => {
      const { port } = probe.address();
      probe.close(() => resolve(`http://127.0.0.1:${port}`));
    });
  });
}

// The Chromium to drive: MW_CHROMIUM, or the first chromium on PATH.
export function chromiumPath() {
  if (process.env.MW_CHROMIUM) return process.env.MW_CHROMIUM;
  for (const name of ["chromium", "chromium-browser", "google-chrome"]) {
    try {
      return execFileSync("sh", ["-c", `command -v ${name}`], { encoding: "utf8" }).trim();
    } catch (e) { /* next */ }
  }
  return null;
}

// A static server for `root` on 127.0.0.1; resolves to { url, close, requests }.
export function serve(root) {
  const requests = [];
  const server = createServer(async (request, response) => {
    const name = decodeURIComponent(new URL(request.url, "http://x").pathname);
    const file = path.join(root, name === "/" ? "index.html" : name);
    requests.push(name);
    if (!file.startsWith(root)) {
      response.writeHead(403).end();
      return;
    }
    try {
      const body = await readFile(file);
      response.writeHead(200, { "Content-Type": types[path.extname(file)] || "application/octet-stream",
                                "Cache-Control": "no-cache" });
      response.end(body);
    } catch (e) {
      response.writeHead(404).end();
    }
  });
  return new Promise((resolve) => {
    server.listen(0, "127.0.0.1", () => {
      const { port } = server.address();
      resolve({ url: `http://127.0.0.1:${port}/`, requests, close: () => new Promise((r) => server.close(r)) });
    });
  });
}

export async function launch() {
  const { chromium } = await import("playwright-core");
  const args = ["--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
                "--disable-component-update", "--disable-sync"];
  if (process.getuid?.() === 0) args.push("--no-sandbox"); // Chromium refuses to start as root otherwise
  return chromium.launch({ executablePath: chromiumPath(), headless: true, args });
}

export function freshProfile() {
  return mkdtempSync(path.join(os.tmpdir(), "mergeworks-chromium-"));
}

// Why the browser tests cannot run here, or null when they can.
export function missing() {
  if (!existsSync(path.join(siteFolder(), "index.html"))) return `no web build at ${siteFolder()} (cmake --preset web && cmake --build --preset web)`;
  if (!chromiumPath()) return "no Chromium on PATH (apt-get install chromium)";
  const here = path.dirname(new URL(import.meta.url).pathname);
  if (!existsSync(path.join(here, "node_modules/playwright-core"))) return "playwright-core is not installed (npm ci in tests/web)";
  return null;
}

// Waits until the page's game is in the scene named `scene`.
export async function waitForScene(page, scene = "Main", timeout = 15000) {
  await page.waitForFunction((name) => window.mergeworks && window.mergeworks.state().scene === name, scene,
                             { timeout, polling: 50 });
}

// A node as the page's hook gives it (null when absent).
export async function node(page, nodePath) {
  return page.evaluate((p) => window.mergeworks.node(p), nodePath);
}

// A touch on the centre of a node, through the browser's touch input.
export async function tapNode(page, nodePath) {
  const at = await page.evaluate((p) => {
    const n = window.mergeworks.node(p);
    if (!n || !n.active) return null;
    const canvas = document.getElementById("game");
    const rect = canvas.getBoundingClientRect();
    return { x: rect.left + (n.centre.x * rect.width) / canvas.width, y: rect.top + (n.centre.y * rect.height) / canvas.height };
  }, nodePath);
  if (!at) throw new Error(`no active node ${nodePath} to tap`);
  await page.touchscreen.tap(at.x, at.y);
  await frames(page, 2);
}

// The centre of board cell `index` in CSS pixels of the page.
export async function cellCentre(page, index) {
  return page.evaluate((i) => {
    const s = window.mergeworks.state();
    const c = s.cellCentres[i];
    const canvas = document.getElementById("game");
    const rect = canvas.getBoundingClientRect();
    return { x: rect.left + (c.x * rect.width) / canvas.width, y: rect.top + (c.y * rect.height) / canvas.height };
  }, index);
}

// Waits for `n` more game frames.
export async function frames(page, n) {
  const start = await page.evaluate(() => window.mergeworks.frames());
  await page.waitForFunction((target) => window.mergeworks.frames() >= target, start + n, { polling: 20 });
}
