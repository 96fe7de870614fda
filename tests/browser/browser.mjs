// What the browser tests share: Debian's chromium, and a local server of a
// site folder.
import fs from "node:fs";
import http from "node:http";
import path from "node:path";
import { chromium } from "playwright-core";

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
