// SPDX-License-Identifier: MIT
// The page's service worker: keeps every file of the page so that Kivrel starts with no network. Each
// request goes to the network first, so a new build is taken as soon as it is served, and what arrives
// is kept; with no network the kept copy answers. Installing it fetches every file the page needs, so
// the page starts offline even before it has loaded each of them once. Not a cache for other sites.
'use strict';

const CACHE = 'kivrel-page';
const FILES = ['./', 'index.html', 'kivrel_page.js', 'kivrel_notes.js', 'kivrel_install.js', 'kivrel.js', 'kivrel.wasm',
               'kivrel.webmanifest', ...[16, 24, 32, 48, 64, 128, 256].map((size) => `icons/kivrel-${size}.png`)];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => event.waitUntil(self.clients.claim()));

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(fetch(request).then((response) => {
    if (response.ok) {
      const copy = response.clone();
      event.waitUntil(caches.open(CACHE).then((cache) => cache.put(request, copy)));
    }
    return response;
  }, () => caches.match(request, { ignoreSearch: true }).then((kept) => kept || Response.error())));
});
