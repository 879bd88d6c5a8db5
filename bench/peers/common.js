// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
// Shared by the benchmark's yardstick scripts: the citation template names of a
// template file, and the input cut into pieces at blank lines.
'use strict';
const fs = require('fs');

function citationNames(iniPath) {
  const names = new Set();
  for (const raw of fs.readFileSync(iniPath, 'utf8').split(/\r?\n/)) {
    const line = raw.trim();
    if (line.toLowerCase().startsWith('ini=')) {
      for (const n of line.slice(4).split(';')) if (n) names.add(n.toLowerCase());
    }
  }
  return names;
}

// About size characters at a time, cut after a blank line: the parsers slow
// down more than linearly on very large texts, and the pieces spare them that.
function* pieces(text, size) {
  let start = 0;
  while (start < text.length) {
    let end = text.indexOf('\n\n', start + size);
    end = end < 0 ? text.length : end + 2;
    yield text.slice(start, end);
    start = end;
  }
}

module.exports = { citationNames, pieces };
