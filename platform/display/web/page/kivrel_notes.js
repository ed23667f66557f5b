// SPDX-License-Identifier: MIT
// What the page tells a user when Kivrel cannot start, stops or ends, in the program's language: the
// program's script that could not be loaded, its WebAssembly file that could not be loaded, a browser
// without WebAssembly, the program stopped after it started, or the program ended (終); one note at a
// time, saying what to do.
// This script loads kivrel.js itself, after checking for WebAssembly, so each of those is told apart.
// The texts are escaped (the file stays plain ASCII whatever a server says of its encoding), each with
// its readable form beside it; tests/web/page_load_test.js and page_test.js compare what the page shows
// with those.
'use strict';

(function () {
  const TEXTS = {
    // キブレルを始められません
    cannotStart: '\u30AD\u30D6\u30EC\u30EB\u3092\u59CB\u3081\u3089\u308C\u307E\u305B\u3093',
    // プログラムのファイル kivrel.js を読み込めませんでした。
    scriptMissing: '\u30D7\u30ED\u30B0\u30E9\u30E0\u306E\u30D5\u30A1\u30A4\u30EB kivrel.js \u3092\u8AAD\u307F' +
                   '\u8FBC\u3081\u307E\u305B\u3093\u3067\u3057\u305F\u3002',
    // プログラムのファイル kivrel.wasm を読み込めませんでした。
    wasmMissing: '\u30D7\u30ED\u30B0\u30E9\u30E0\u306E\u30D5\u30A1\u30A4\u30EB kivrel.wasm \u3092\u8AAD\u307F' +
                 '\u8FBC\u3081\u307E\u305B\u3093\u3067\u3057\u305F\u3002',
    // ページを読み込み直してください。直らないときは、このページを置いている人に、そのファイルがあるか確かめるよう伝えてください。
    reloadOrTell: '\u30DA\u30FC\u30B8\u3092\u8AAD\u307F\u8FBC\u307F\u76F4\u3057\u3066\u304F\u3060\u3055\u3044' +
                  '\u3002\u76F4\u3089\u306A\u3044\u3068\u304D\u306F\u3001\u3053\u306E\u30DA\u30FC\u30B8\u3092' +
                  '\u7F6E\u3044\u3066\u3044\u308B\u4EBA\u306B\u3001\u305D\u306E\u30D5\u30A1\u30A4\u30EB\u304C' +
                  '\u3042\u308B\u304B\u78BA\u304B\u3081\u308B\u3088\u3046\u4F1D\u3048\u3066\u304F\u3060\u3055' +
                  '\u3044\u3002',
    // このブラウザでは WebAssembly が使えません。
    noWebAssembly: '\u3053\u306E\u30D6\u30E9\u30A6\u30B6\u3067\u306F WebAssembly \u304C\u4F7F\u3048\u307E' +
                   '\u305B\u3093\u3002',
    // WebAssembly の使える新しいブラウザで開くか、WebAssembly を切る設定をしていれば戻してください。
    useWebAssembly: 'WebAssembly \u306E\u4F7F\u3048\u308B\u65B0\u3057\u3044\u30D6\u30E9\u30A6\u30B6\u3067' +
                    '\u958B\u304F\u304B\u3001WebAssembly \u3092\u5207\u308B\u8A2D\u5B9A\u3092\u3057\u3066' +
                    '\u3044\u308C\u3070\u623B\u3057\u3066\u304F\u3060\u3055\u3044\u3002',
    // キブレルが止まりました
    stopped: '\u30AD\u30D6\u30EC\u30EB\u304C\u6B62\u307E\u308A\u307E\u3057\u305F',
    // ページを読み込み直すと、始めからやり直せます。
    reloadToRestart: '\u30DA\u30FC\u30B8\u3092\u8AAD\u307F\u8FBC\u307F\u76F4\u3059\u3068\u3001\u59CB\u3081' +
                     '\u304B\u3089\u3084\u308A\u76F4\u305B\u307E\u3059\u3002',
    // キブレルを終了しました
    ended: '\u30AD\u30D6\u30EC\u30EB\u3092\u7D42\u4E86\u3057\u307E\u3057\u305F',
    // ページを読み込み直すと、また始められます。
    reloadToStartAgain: '\u30DA\u30FC\u30B8\u3092\u8AAD\u307F\u8FBC\u307F\u76F4\u3059\u3068\u3001\u307E' +
                        '\u305F\u59CB\u3081\u3089\u308C\u307E\u3059\u3002',
  };

  const desktop = document.getElementById('desktop');
  let shown = null;

  // The first note says what went wrong; what follows from the same cause adds nothing to it.
  function show(kind, heading, lines, detail) {
    if (shown) return;
    const note = document.createElement('div');
    note.className = 'kivrel-ended kivrel-failed';
    note.dataset.kind = kind;
    note.lang = 'ja';
    note.setAttribute('role', 'alert');
    const title = document.createElement('strong');
    title.textContent = heading;
    note.appendChild(title);
    for (const line of lines) {
      const p = document.createElement('p');
      p.textContent = line;
      note.appendChild(p);
    }
    if (detail) {
      const small = document.createElement('small');
      small.lang = 'en';
      small.textContent = detail;
      note.appendChild(small);
    }
    desktop.appendChild(note);
    shown = note;
  }

  const notes = {
    scriptMissing: () => show('script', TEXTS.cannotStart, [TEXTS.scriptMissing, TEXTS.reloadOrTell]),
    wasmMissing: () => show('wasm', TEXTS.cannotStart, [TEXTS.wasmMissing, TEXTS.reloadOrTell]),
    noWebAssembly: () => show('webassembly', TEXTS.cannotStart, [TEXTS.noWebAssembly, TEXTS.useWebAssembly]),
    stopped: (what) => show('stopped', TEXTS.stopped, [TEXTS.reloadToRestart], String(what || '')),
    ended: () => show('ended', TEXTS.ended, [TEXTS.reloadToStartAgain]),
    // The program aborted (Module.onAbort). Before it ever started, that is most often its WebAssembly
    // file not to be had: asked once more, plainly, to tell that from a file that is there but failed.
    failed(what, started) {
      if (shown) return;
      if (started) {
        notes.stopped(what);
        return;
      }
      fetch('kivrel.wasm', { method: 'HEAD', cache: 'no-store' })
        .then((response) => (response.ok ? notes.stopped(what) : notes.wasmMissing()), () => notes.wasmMissing());
    },
  };
  window.kivrelNotes = notes;

  if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
    notes.noWebAssembly();
    return;
  }
  const program = document.createElement('script');
  program.src = 'kivrel.js';
  program.onerror = () => notes.scriptMissing();
  document.body.appendChild(program);
})();
