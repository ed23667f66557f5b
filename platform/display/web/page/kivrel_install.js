// SPDX-License-Identifier: MIT
// Makes the page installable and able to start offline: once it has loaded, the service worker that
// keeps its files is registered (after the first frame, so the first visit is not slowed by it). A
// browser without service workers, or a page not served from a secure origin, simply goes without.
'use strict';

(function () {
  if (!('serviceWorker' in navigator)) return;
  window.addEventListener('load', () => {
    navigator.serviceWorker.register('kivrel_service_worker.js').catch((error) => {
      console.warn(`kivrel: the page cannot be kept for offline use (${error.message || error})`);
    });
  });
})();
