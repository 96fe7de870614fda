// The text index's words, one definition on both sides (pages/text_words.h):
// the words the C++ index writer takes from a text (tests/text_words_tool,
// QUORVO_TEXT_WORDS) against the words the search script takes from a query
// (textWords of meta_r.txt), and both against a plain reading of the
// definition written here, on a table of texts and on seeded random ones.
// Then the page's text as the index reads it from a few pages, against what a
// visitor reads there (written here as literals).
//
// Faults the comparison must catch, each tried in a copy of the script
// (MUTATIONS below): the elisions not cut, the apostrophe U+2019 not taken,
// "aux" made "au" instead of "al", the ligatures kept, no pieces where digits
// meet letters, no pieces at a change of case, a common word indexed, the
// length bound moved, positions counted for dropped runs, accents kept.
// On the C++ side, checked by hand the same way (each made in
// pages/text_words.cc, then this test run): the elisions not cut, the plural
// rule's "eaux" left whole, the common words not dropped.
import { test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";

const here = path.dirname(new URL(import.meta.url).pathname);
const SCRIPT = fs.readFileSync(path.join(here, "meta_r.txt"), "latin1");
const tool = process.env.QUORVO_TEXT_WORDS || path.join(here, "../build/text_words_tool");

function loadEngine(change = (text) => text) {
  const page = change(SCRIPT);
  delete globalThis.quorvoSearch;
  new Function(page.slice(page.indexOf("<script>") + 8, page.lastIndexOf("</script>")))();
  const loaded = globalThis.quorvoSearch;
  delete globalThis.quorvoSearch;
  return loaded;
}

// The definition, read plainly: one regular expression a step.
const RUN = /[0-9A-Za-z\u00c0-\u00d6\u00d8-\u00f6\u00f8-\u1fff\u2c00-\ud7ff\uf900-\uffef]+/g;
const ONE = new RegExp("^" + RUN.source.replace("+", "") + "$");
const COMMON = new Set(("le la les un une des du de et au aux en pour par sur dans avec ou est il elle ce qui que " +
  "ne pas se sa son ses the and of to in is for on it by with as at or be this that are a y").split(" "));
function foldOne(ch) {
  const c = ch.charCodeAt(0);
  if (c >= 0xc0 && c <= 0x17f) {
    const special = { "\u0153": "oe", "\u0152": "oe", "\u00e6": "ae", "\u00c6": "ae", "\u00df": "ss" }[ch];
    return special || ch.toLowerCase().normalize("NFD").replace(/[\u0300-\u036f]/g, "");
  }
  return /[A-Z]/.test(ch) ? ch.toLowerCase() : ch;
}
const foldAll = (s) => [...s].map(foldOne).join("");
function plural(w) {
  if (w.length < 4 || /\d/.test(w)) return w;
  if (/eaux$/.test(w)) return w.slice(0, -1);
  if (/aux$/.test(w) && w.length >= 5) return w.replace(/aux$/, "al");
  return w.replace(/([^s])[sx]$/, "$1");
}
function plainWords(text) {
  const out = [];
  let position = 0;
  for (const m of text.matchAll(RUN)) {
    const run = m[0], end = m.index + run.length;
    if (/^(l|d|j|qu|n|s|c|m|t)$/i.test(run) && /^['\u2019]/.test(text.slice(end)) && ONE.test(text[end + 1] || "")) {
      continue;
    }
    const keep = (w) => w.length >= 2 && w.length <= 32 && !COMMON.has(w);
    const words = [foldAll(run)];
    const pieces = run.split(/(?<=[a-z\u00df-\u00f6\u00f8-\u00ff])(?=[A-Z\u00c0-\u00d6\u00d8-\u00de])|(?<=\d)(?=\D)|(?<=\D)(?=\d)/);
    if (pieces.length > 1) words.push(...pieces.map(foldAll));
    const kept = words.filter(keep);
    for (const w of kept) out.push(`${plural(w)}@${position}`);
    if (kept.length) position++;
  }
  return out.join(" ");
}

const TABLE = [
  "L'été des Œuvres complètes", "l’ŒUVRE d’une vie qu’il aimait", "Les chevaux et les gâteaux du château",
  "journaux, tartes, bois, mois, jeux", "pot-au-feu de grand-mère", "GR20 et GR 20, page12, 2024",
  "StringSplit _WinAPI_EnumSystemGeoID Griot2GedHeredis", "Cæsar, Straße, naïve, ÉCOLE, Ærø",
  "aujourd'hui, presqu'île, l'", "a b c de la x", "supercalifragilisticexpialidocious-et-bien-plus-encore-oui",
  "Łódź Ćma ĳssel ŉ", "日本語のテキスト", "Ωmega ǅemal ﬁl", "l' 'été' d'", "AÉroport ÉtéHiver", "x%7Ey a&b",
  "Les numéros spécifiés (SOSA) 1er 2e", "e\u0301te\u0301 compose\u0301",
];
const FRAGMENTS = ["été", "Été", "l'", "d’", "qu'", "pot-au-feu", "GR20", "20", "StringSplit", "chevaux", "tartes",
  "Œuvre", "æther", "Straße", "de", "la", "les", "x", "Łódź", "日本", "boîte", "eaux", "bateaux", "oasis", "DVD2",
  "iPhone", "McDonald", "ÀÉÎÕÜ", "ß", "naïve", "-", "’", "'", " ", "  ", ", ", ".", "_"];
function random(seed) {
  return () => {
    seed = (seed + 0x6d2b79f5) | 0;
    let t = Math.imul(seed ^ (seed >>> 15), 1 | seed);
    t = (t + Math.imul(t ^ (t >>> 7), 61 | t)) ^ t;
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}
const rnd = random(44);
const TEXTS = [...TABLE];
for (let i = 0; i < 300; i++) {
  let t = "";
  for (let k = 0; k < 1 + Math.floor(rnd() * 12); k++) t += FRAGMENTS[Math.floor(rnd() * FRAGMENTS.length)];
  TEXTS.push(t);
}
const cppWords = execFileSync(tool, { input: TEXTS.join("\n") + "\n" }).toString("utf8").split("\n");
const jsWords = (engine, text) => engine.textWords(text).map((w) => `${w.key}@${w.position}`).join(" ");

test("the index's words and the query's are the ones the definition gives", () => {
  const engine = loadEngine();
  TEXTS.forEach((text, i) => {
    const plain = plainWords(text);
    assert.equal(cppWords[i], plain, `C++: ${JSON.stringify(text)}`);
    assert.equal(jsWords(engine, text), plain, `script: ${JSON.stringify(text)}`);
  });
  // A few written out, for the reader.
  assert.equal(plainWords("L’été des Œuvres, pot-au-feu GR20"), "ete@0 oeuvre@1 pot@2 feu@3 gr20@4 gr@4 20@4");
  assert.equal(plainWords("Les chevaux qu'il voit"), "cheval@0 voit@1");
});

const MUTATIONS = [
  ["elisions not cut", "TEXT_ELIDED.has(run.toLowerCase())", "false"],
  ["U+2019 not an apostrophe", "next === 0x2019", "next === 0x2018"],
  ["aux made au", 'w.slice(0, -3) + "al"', 'w.slice(0, -3) + "au"'],
  ["ligatures kept", "TEXT_FOLDED.push(fold(String.fromCharCode(c)))", "TEXT_FOLDED.push(String.fromCharCode(c).toLowerCase())"],
  ["no pieces at digits", "textDigit(a) !== textDigit(b)", "false"],
  ["no pieces at a change of case", "(textLower(a) && textUpper(b))", "false"],
  ["a common word indexed", '"le la les un une des du de et', '"le la les un une des du et'],
  ["length bound moved", "folded.length > 32", "folded.length > 40"],
  ["positions of dropped runs", "if (out.length > before) position++;", "position++;"],
  ["accents kept", "c >= 0xc0 && c <= 0x17f ? TEXT_FOLDED[c - 0xc0] : ch", "ch.toLowerCase()"],
];
test("each fault of the script's words is caught", () => {
  for (const [name, from, to] of MUTATIONS) {
    assert.ok(SCRIPT.includes(from), `mutation "${name}" no longer applies`);
    const engine = loadEngine((text) => text.replace(from, to));
    const differs = TEXTS.some((text, i) => jsWords(engine, text) !== cppWords[i]);
    assert.ok(differs, `mutation "${name}" not caught`);
  }
});

// The page's text as the index reads it: title, keywords, body (no tags,
// scripts, styles, comments; references decoded; the page's charset).
const PAGES = [
  [Buffer.from("<html><head><title>Le  moulin</title><meta name=\"keywords\" content=\"eau, bl&eacute;\"></head>" +
    "<body><h1>Roue</h1><p>\u00e0 <b>au</b>bes<!-- non --><script>x=1</script><style>p{}</style> &amp; &#233;t&#xE9;</p>" +
    "<img src=a.gif alt=\"Photo\"></body></html>", "utf8"),
   ["Le moulin", "eau, bl\u00e9", "Roue \u00e0 aubes & \u00e9t\u00e9 Photo"]],
  [Buffer.from("<TITLE>For\u00eat</TITLE><BODY>Ch\u00e2taigniers \u0080 5</BODY>", "latin1"),
   ["For\u00eat", "", "Ch\u00e2taigniers \u20ac 5"]],
  [Buffer.from("<meta charset=\"windows-1252\"><title>\u00e9t\u00e9</title><body>na\u00efve</body>", "utf8"),
   ["\u00e9t\u00e9", "", "na\u00efve"]],
  [Buffer.from("<frameset><frame src=a.htm></frameset><noframes>Sans cadres &lt;ici&gt;</noframes>", "utf8"),
   ["", "", "Sans cadres <ici>"]],
];
test("a page's text is what a visitor reads there", () => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "quorvo-words-"));
  try {
    PAGES.forEach(([bytes, expected], i) => {
      const file = path.join(dir, `p${i}.htm`);
      fs.writeFileSync(file, bytes);
      const lines = execFileSync(tool, ["--page", file]).toString("utf8").split("\n").slice(0, 3);
      assert.deepEqual(lines, expected, `page ${i}`);
    });
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
});
