// A static web server on 127.0.0.1 for trying a study folder locally and
// for the browser tests: `npm run serve -- DIR [PORT]` serves DIR's files
// (GET and HEAD, no listing, nothing outside DIR) with the types a browser
// needs for ES modules; port 0 (the default) takes a free one, printed.
import { createServer } from "node:http";
import { readFile, stat } from "node:fs/promises";
import { extname, join, resolve, sep } from "node:path";

const types = {
  ".html": "text/html; charset=utf-8", ".mjs": "text/javascript; charset=utf-8", ".js": "text/javascript; charset=utf-8",
  ".css": "text/css; charset=utf-8", ".json": "application/json; charset=utf-8", ".csv": "text/csv; charset=utf-8",
  ".wasm": "application/wasm", ".png": "image/png", ".bmp": "image/bmp",
};

export function serve(folder, port = 0) {
  const root = resolve(folder);
  const server = createServer(async (request, response) => {
    try {
      if (request.method !== "GET" && request.method !== "HEAD") throw Object.assign(new Error(), { status: 405 });
      let path = decodeURIComponent(new URL(request.url, "http://127.0.0.1").pathname);
      if (path.endsWith("/")) path += "index.html";
      const file = resolve(join(root, path));
      if (file !== root && !file.startsWith(root + sep)) throw Object.assign(new Error(), { status: 403 });
      if (!(await stat(file)).isFile()) throw Object.assign(new Error(), { status: 404 });
      const body = await readFile(file);
      response.writeHead(200, { "content-type": types[extname(file)] ?? "application/octet-stream", "cache-control": "no-store" });
      response.end(request.method === "HEAD" ? undefined : body);
    } catch (e) {
      const status = e.status ?? 404;
      response.writeHead(status, { "content-type": "text/plain" });
      response.end(`${status}\n`);
    }
  });
  return new Promise((done) => server.listen(port, "127.0.0.1", () => done(server)));
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const [folder, port] = process.argv.slice(2);
  if (!folder) {
    console.error("usage: npm run serve -- DIR [PORT]");
    process.exit(2);
  }
  const server = await serve(folder, Number(port ?? 0));
  console.log(`http://127.0.0.1:${server.address().port}/`);
}
