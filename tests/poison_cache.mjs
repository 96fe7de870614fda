// Rewrites the title and keywords of one page of a titles cache, as someone
// who edits the file by hand would, and makes its check line right again,
// so that only the texts themselves can tell the run the file is not its own.
// Usage: node poison_cache.mjs CACHE PAGE TITLE KEYWORDS [LETTERS]
// PAGE is the page's path below the base folder, as the cache writes it;
// TITLE and KEYWORDS are written as given (escapes such as \n included), each
// character its Windows-1252 byte (the arguments come as UTF-8: "é" is written
// E9, "…" 85); LETTERS more "x" follow the title.
import { readFileSync, writeFileSync } from 'node:fs';

const [file, page, title, keywords, letters = '0'] = process.argv.slice(2);

// Text as Windows-1252 bytes: the characters of 80 to 9F by that table
// (the five it lacks stand for themselves), the others below 100 as in
// Latin-1, as the file is read.
const high = '€\u0081‚ƒ„…†‡ˆ‰Š‹Œ\u008dŽ\u008f\u0090‘’“”•–—˜™š›œ\u009džŸ';
const byteOf = (c) => {
  const at = high.indexOf(c);
  if (at < 0 && c.charCodeAt(0) > 0xff) throw new Error(`no Windows-1252 byte for ${c}`);
  return at < 0 ? c.charCodeAt(0) : 0x80 + at;
};
const cp1252 = (text) => Buffer.from(Array.from(text, byteOf));

// The checksum of the page lines: eight bytes at a time, as the program sums.
function wordHash(bytes, hash) {
  const odd = 0x9e3779b97f4a7c15n;
  const mask = (1n << 64n) - 1n;
  const mix = (word) => {
    hash = ((hash ^ word) * odd) & mask;
    hash ^= hash >> 32n;
  };
  let i = 0;
  for (; i + 8 <= bytes.length; i += 8) mix(bytes.readBigUInt64LE(i));
  let tail = 0n;
  for (let k = bytes.length - 1; k >= i; k--) tail = (tail << 8n) | BigInt(bytes[k]);
  mix(tail ^ (BigInt(bytes.length - i) << 56n));
  return hash;
}

const lines = readFileSync(file, 'latin1').split('\r\n');
if (lines.at(-1) === '') lines.pop();
const end = lines.pop();
if (!end.startsWith('END\t')) throw new Error(`${file}: no check line`);
let found = false;
for (let i = 1; i < lines.length; i++) {
  const fields = lines[i].split('\t');
  if (fields[0] !== page) continue;
  lines[i] = [fields[0], fields[1], title + 'x'.repeat(Number(letters)), keywords].join('\t');
  found = true;
}
if (!found) throw new Error(`${file}: no page ${page}`);
let sum = 0xcbf29ce484222325n;
for (const line of lines.slice(1)) sum = wordHash(cp1252(line), sum);
lines.push(`END\t${lines.length - 1}\t${sum.toString(16).padStart(16, '0')}`);
writeFileSync(file, cp1252(lines.join('\r\n') + '\r\n'));
