// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
// Benchmark yardstick: extracts the citation templates (name and parameters) of
// a wikitext file with wtf_wikipedia, a general wikitext parser. It hands the
// citations inside references over as references (template "citation") and
// the others as templates.
//   node wtf_wikipedia_extract.js INPUT TEMPLATES_INI [PIECE_CHARS]
'use strict';
const fs = require('fs');
const path = require('path');
const { citationNames, pieces } = require('./common');
const wtf = require(path.join(__dirname, '..', 'node_modules', 'wtf_wikipedia', 'builds',
  'wtf_wikipedia.cjs'));

const [input, ini, piece] = process.argv.slice(2);
const names = citationNames(ini);
const text = fs.readFileSync(input, 'utf8');
let citations = 0;
let parameters = 0;
for (const part of pieces(text, Number(piece) || 1 << 20)) {
  const doc = wtf(part);
  const found = [
    ...doc.references().map((r) => r.json()).filter((j) => j.template === 'citation'),
    ...doc.templates().map((t) => t.json()).filter((j) => names.has(String(j.template))),
  ];
  for (const j of found) {
    citations += 1;
    parameters += Object.keys(j).length - 1;
  }
}
console.log(`citations ${citations} parameters ${parameters}`);
