/* What skin conditions ask of the visitor's device and browser, from its user agent. */

/* 0 unknown, 1 Windows, 2 macOS, 3 Linux, 4 iOS, 5 Android, 6 iPadOS. */
export function osCode(ua, touchPoints) {
  if (/Windows/i.test(ua)) return 1;
  if (/iPad/i.test(ua)) return 6;
  if (/iPhone|iPod/i.test(ua)) return 4;
  // iPads ask for desktop pages with a Mac's user agent; only their touch screen tells them apart.
  if (/Mac OS X|Macintosh/i.test(ua)) return touchPoints > 1 ? 6 : 2;
  if (/Android/i.test(ua)) return 5;
  if (/Linux/i.test(ua)) return 3;
  return 0;
}

/* 0 unknown, 1 Chrome, 2 Firefox, 3 Safari, 4 Edge, 5 Internet Explorer. */
export function browserCode(ua) {
  if (/Edg\/|Edge\//.test(ua)) return 4;
  if (/Trident\/|MSIE /.test(ua)) return 5;
  if (/Firefox\//.test(ua)) return 2;
  if (/Chrome\//.test(ua) || /Chromium\//.test(ua)) return 1;
  if (/Safari\//.test(ua)) return 3;
  return 0;
}
