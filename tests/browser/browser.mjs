// What the browser tests share: the real program run on a site, Debian's
// chromium, and a local server of a site folder.
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import http from "node:http";
import path from "node:path";
import { chromium } from "playwright-core";

// A copy of the bundled example site in `site`, every file dated a day ago.
export function copyExampleSite(site) {
  const source = path.resolve(path.dirname(new URL(import.meta.url).pathname), "../../examples/site");
  fs.cpSync(source, site, { recursive: true });
  const yesterday = new Date(Date.now() - 86400 * 1000);
  for (const entry of fs.readdirSync(site, { recursive: true })) {
    fs.utimesSync(path.join(site, entry), yesterday, yesterday);
  }
}

// Headless chromium, kept off the network.
export function launchBrowser() {
  return chromium.launch({
    executablePath: process.env.CHROMIUM || "/usr/bin/chromium",
    headless: true,
    args: ["--no-sandbox", "--disable-gpu", "--disable-background-networking", "--disable-component-update",
           "--disable-sync", "--no-first-run", "--disable-quic"],
  });
}

// Serves the files of `site` on 127.0.0.1. `contentType(firstPart)` gives the
// Content-Type for an address whose first part is `firstPart`, or null when
// that part is a folder of the site itself. Resolves to { server, base }.
export async function serveSite(site, contentType = () => null) {
  const server = http.createServer((req, res) => {
    const parts = decodeURIComponent(new URL(req.url, "http://x").pathname).split("/").slice(1);
    const type = contentType(parts[0]);
    const file = path.join(site, ...(type === null ? parts : parts.slice(1)));
    if (!file.startsWith(site) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
      res.writeHead(404);
      res.end();
      return;
    }
    res.writeHead(200, { "Content-Type": type || "text/html" });
    res.end(fs.readFileSync(file));
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  return { server, base: `http://127.0.0.1:${server.address().port}` };
}

// Runs the real program ($QUORVO_BIN) unattended on `site`, from a program
// folder of its own, `prog`, with the usual settings but for `settings`
// (UTF-8 here, saved in Windows-1252 as the program saves them). Throws when
// the run fails.
export function indexSite(prog, site, settings = {}) {
  const bin = process.env.QUORVO_BIN;
  fs.mkdirSync(prog, { recursive: true });
  fs.copyFileSync(bin, path.join(prog, "quorvo"));
  fs.chmodSync(path.join(prog, "quorvo"), 0o755);
  fs.copyFileSync(path.join(path.dirname(bin), "meta_r.txt"), path.join(prog, "meta_r.txt"));
  const values = { SEARCH: "search.htm", ALL: "all.htm", NEWS: "recent.htm", REPERTOIRE: `${site}\\`,
                   AUTORISE: "OUI", IMAGES: "1", FRAME: "0", JAVA: "1", SOUND: "1", PERSO: "", LIBRE: "",
                   ACTIF: "0", ...settings };
  const text = Object.entries(values).map(([key, value]) => `${key}=${value}\r\n`).join("");
  fs.writeFileSync(path.join(prog, "quorvo.INI"), Buffer.from(text, "latin1"));
  const env = { ...process.env, TZ: "UTC", XDG_CACHE_HOME: path.join(prog, "cache") };
  for (const name of ["DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"]) delete env[name];
  execFileSync(path.join(prog, "quorvo"), ["/auto"], { stdio: "pipe", env });
}
