// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
// Benchmark yardstick: extracts the citation templates (name and parameters) of
// a wikitext file with wikiparser-node, a general wikitext parser.
//   node wikiparser_node_extract.js INPUT TEMPLATES_INI [PIECE_CHARS]
'use strict';
const fs = require('fs');
const path = require('path');
const { citationNames, pieces } = require('./common');
const Parser = require(path.join(__dirname, '..', 'node_modules', 'wikiparser-node'));

const [input, ini, piece] = process.argv.slice(2);
// The parser names a call "Template:Cite_web": compare in that form.
const names = new Set([...citationNames(ini)].map((n) => 'template:' + n.replace(/ /g, '_')));
const text = fs.readFileSync(input, 'utf8');
let citations = 0;
let parameters = 0;
for (const part of pieces(text, Number(piece) || 1 << 20)) {
  for (const t of Parser.parse(part).querySelectorAll('template')) {
    if (!names.has(String(t.name).toLowerCase())) continue;
    const params = t.getAllArgs().map((a) => [String(a.name).trim(), a.getValue().trim()]);
    citations += 1;
    parameters += params.length;
  }
}
console.log(`citations ${citations} parameters ${parameters}`);
