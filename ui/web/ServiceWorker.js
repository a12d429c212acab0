// Keeps the page for use offline once it has been served. Each request goes
// to the server first, so a new page is taken as soon as one is served, and
// the copy kept from the last answer stands in when the server cannot be
// reached.
'use strict';

const CACHE = 'draw2d';
const FILES = ['draw2d.html', 'draw2d.webmanifest', 'draw2d-192.png', 'draw2d-512.png',
               'draw2d.svg'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)));
  // A new worker serves at once: it keeps nothing an old page could need.
  self.skipWaiting();
});

self.addEventListener('activate', (event) => {
  event.waitUntil(self.clients.claim());
});

async function fromServerOrKept(request) {
  const cache = await caches.open(CACHE);
  try {
    // Past the browser's own cache too, which may hold the old page for a
    // while; the server answers "not modified" when nothing changed.
    const answer = await fetch(request.url, {cache: 'no-cache'});
    if (answer.ok) await cache.put(request, answer.clone());
    return answer;
  } catch (offline) {
    const kept = await cache.match(request, {ignoreSearch: true});
    if (kept) return kept;
    throw offline;
  }
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(fromServerOrKept(request));
});
