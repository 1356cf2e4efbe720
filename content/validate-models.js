#!/usr/bin/env node
// Runs the Khronos glTF validator over .glb files and prints one line per file:
//   <file> errors=<n> warnings=<n>
// followed by the messages of every error. Exits 1 when any file has an error or cannot be read.
// External resources (the karts' Textures/colormap.png) are read relative to each file.
'use strict';
const fs = require('fs');
const path = require('path');
const validator = require('gltf-validator');

async function validate(file) {
  const bytes = new Uint8Array(fs.readFileSync(file));
  const report = await validator.validateBytes(bytes, {
    uri: path.basename(file),
    maxIssues: 200,
    externalResourceFunction: (uri) =>
      new Promise((resolve, reject) => {
        fs.readFile(path.join(path.dirname(file), decodeURIComponent(uri)), (error, data) =>
          error ? reject(error) : resolve(new Uint8Array(data)));
      }),
  });
  const issues = report.issues;
  console.log(`${file} errors=${issues.numErrors} warnings=${issues.numWarnings}`);
  for (const message of issues.messages) {
    if (message.severity === 0) console.log(`  ${message.code} ${message.pointer || ''} ${message.message}`);
  }
  return issues.numErrors;
}

(async () => {
  const files = process.argv.slice(2);
  if (files.length === 0) {
    console.error('usage: validate-models.js FILE.glb...');
    process.exit(2);
  }
  let failed = 0;
  for (const file of files) {
    try {
      if ((await validate(file)) > 0) failed++;
    } catch (error) {
      console.log(`${file} unreadable: ${error}`);
      failed++;
    }
  }
  process.exit(failed > 0 ? 1 : 0);
})();
