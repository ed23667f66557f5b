// SPDX-License-Identifier: MIT
// A page that cannot start says what failed in the user's words (kivrel_notes.js): the program's script
// not there, its WebAssembly file not there, a browser without WebAssembly; one note each, in Japanese
// as the program's about box is, with what to do, and none of the build tool's own messages. The same
// page with every file there shows no note and runs. In each engine given (all three unless told).
//   node page_load_test.js PAGE_DIR [ENGINE...]
'use strict';

const { launchEngine, engineNames } = require('./engines/engine');
const { serve } = require('./page_server');

const [pageDir, ...asked] = process.argv.slice(2);
if (!pageDir) {
  console.error('usage: node page_load_test.js PAGE_DIR [ENGINE...]');
  process.exit(2);
}

const CANNOT_START = 'キブレルを始められません';
const RELOAD_OR_TELL = 'ページを読み込み直してください。直らないときは、このページを置いている人に、そのファイルがあるか確かめるよう伝えてください。';
const CASES = [
  { name: 'kivrel.js missing', serve: { missing: ['kivrel.js'] }, kind: 'script',
    lines: [CANNOT_START, 'プログラムのファイル kivrel.js を読み込めませんでした。', RELOAD_OR_TELL] },
  { name: 'kivrel.wasm missing', serve: { missing: ['kivrel.wasm'] }, kind: 'wasm',
    lines: [CANNOT_START, 'プログラムのファイル kivrel.wasm を読み込めませんでした。', RELOAD_OR_TELL] },
  { name: 'no WebAssembly', kind: 'webassembly',
    serve: { change: { 'index.html': (html) => html.replace('<head>', '<head><script>delete window.WebAssembly;</script>') } },
    lines: [CANNOT_START, 'このブラウザでは WebAssembly が使えません。',
            'WebAssembly の使える新しいブラウザで開くか、WebAssembly を切る設定をしていれば戻してください。'] },
  { name: 'every file there', serve: {}, kind: null },
];

// What the page shows: its notes, each as its heading and lines, and whether the program runs.
const SHOWN = `(() => ({
  notes: [...document.querySelectorAll('.kivrel-ended, .kivrel-failed')].map((n) => ({
    kind: n.dataset.kind || '', lang: n.lang,
    lines: [...n.querySelectorAll('strong, p')].map((e) => e.textContent) })),
  text: document.body.innerText,
  running: typeof kivrel === 'object' && kivrel.status === null && !!document.querySelector('canvas[data-surface="1"]'),
  started: typeof kivrel === 'object' && kivrel.firstFrameMs !== null,
}))()`;

async function settle(engine, expectNote) {
  const deadline = Date.now() + 20000;
  for (;;) {
    const shown = await engine.evaluate(SHOWN);
    if (expectNote ? shown.notes.length > 0 : shown.started) {
      await new Promise((resolve) => setTimeout(resolve, 1000));   // a second abort of the same load lands too
      return engine.evaluate(SHOWN);
    }
    if (Date.now() > deadline) return shown;
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
}

function problems(c, shown) {
  const found = [];
  if (!c.kind) {
    if (shown.notes.length) found.push(`a note where none belongs: ${JSON.stringify(shown.notes)}`);
    if (!shown.running) found.push('the program does not run');
    return found;
  }
  if (shown.notes.length !== 1) found.push(`${shown.notes.length} notes, not one: ${JSON.stringify(shown.notes)}`);
  const note = shown.notes[0];
  if (note) {
    if (note.kind !== c.kind) found.push(`the note for ${note.kind}, not ${c.kind}`);
    if (note.lang !== 'ja') found.push(`the note's language is "${note.lang}"`);
    if (JSON.stringify(note.lines) !== JSON.stringify(c.lines)) found.push(`the note says ${JSON.stringify(note.lines)}`);
  }
  for (const developerWords of ['Aborted', 'ASSERTIONS', 'native wasm', 'both async and sync'])
    if (shown.text.includes(developerWords)) found.push(`the page shows "${developerWords}"`);
  return found;
}

async function main() {
  const engines = asked.length ? asked : engineNames();
  const failures = [];
  for (const name of engines) {
    const engine = await launchEngine(name);
    try {
      for (const c of CASES) {
        const server = await serve(pageDir, c.serve);
        try {
          await engine.navigate(`http://127.0.0.1:${server.address().port}/`);
          const found = problems(c, await settle(engine, !!c.kind));
          console.log(`page_load_test [${name}]: ${found.length ? 'FAILED' : 'ok'} ${c.name}${found.length ? `: ${found.join('; ')}` : ''}`);
          failures.push(...found.map((f) => `${name}, ${c.name}: ${f}`));
        } finally {
          await server.stop();
        }
      }
    } catch (error) {
      failures.push(`${name}: ${error.message}`);
    } finally {
      await engine.close();
    }
  }
  for (const f of failures) console.error(`page_load_test: FAILED ${f}`);
  console.log(failures.length ? `page_load_test: ${failures.length} failures` : 'page_load_test: all passed');
  process.exit(failures.length ? 1 : 0);
}

main().catch((error) => {
  console.error(`page_load_test: ${error.stack || error}`);
  process.exit(1);
});
