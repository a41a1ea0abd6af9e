/* The one way a tour's texts reach the page. Titles, descriptions, user data and translations
   come from other pages, photo metadata and translators: they keep their formatting, never
   their code. The markup is parsed apart from the page (nothing in it loads or runs there) and
   only a small set of formatting is built anew in the page; everything else leaves its text, or
   nothing where it is a script, a style or an embedded document. */

// Formatting that is kept, with the attributes each may carry besides the common ones.
const KEPT = new Map([
  ['b', []], ['i', []], ['em', []], ['strong', []], ['u', []], ['br', []], ['p', []], ['span', []], ['div', []],
  ['ul', []], ['ol', []], ['li', []], ['a', ['href', 'target']], ['img', ['src', 'alt', 'width', 'height']],
]);
const COMMON = ['class', 'style', 'title', 'lang', 'dir'];
// What goes with all it holds: code, styles, embedded documents and forms.
const DROPPED = new Set(['script', 'style', 'template', 'noscript', 'iframe', 'frame', 'frameset', 'object', 'embed',
  'applet', 'link', 'meta', 'base', 'svg', 'math', 'form', 'input', 'button', 'select', 'textarea', 'option', 'head',
  'title', 'audio', 'video', 'source', 'track', 'canvas', 'picture', 'portal', 'dialog']);
// Style properties a text may set: its look, never its place on the page, nor a picture.
const STYLES = /^(color|background-color|font|font-(family|size|style|weight|variant)|text-(align|decoration|decoration-color|decoration-line|transform|indent)|line-height|letter-spacing|word-spacing|white-space|vertical-align|margin(-(top|right|bottom|left))?|padding(-(top|right|bottom|left))?|list-style-type|direction|unicode-bidi)$/;
const UNSAFE_VALUE = /url\s*\(|expression\s*\(|image-set|@import|\\|[<>]/i;

/* The URL with what browsers skip in it removed, for judging its scheme. */
const scheme = (url) => {
  const m = /^([a-z][a-z0-9+.-]*):/i.exec(String(url).replace(/[\u0000-\u0020\u007f-\u009f]/g, ''));
  return m ? m[1].toLowerCase() : '';
};

/* A link to the web, to mail, or inside the tour (a node "{id}", a part of the page, a file of the tour). */
function linkAllowed(href) {
  const s = scheme(href);
  return s === '' || s === 'http' || s === 'https' || s === 'mailto';
}

/* A picture from the web, of the tour, or written into the text. */
function pictureAllowed(src) {
  const s = scheme(src);
  if (s === 'data') return /^\s*data:image\/(png|gif|jpeg|webp|avif|bmp);/i.test(src);
  return s === '' || s === 'http' || s === 'https';
}

function safeStyle(text) {
  const kept = [];
  for (const decl of String(text).split(';')) {
    const at = decl.indexOf(':');
    if (at < 0) continue;
    const name = decl.slice(0, at).trim().toLowerCase();
    const value = decl.slice(at + 1).trim();
    if (STYLES.test(name) && value !== '' && !UNSAFE_VALUE.test(value)) kept.push(name + ':' + value);
  }
  return kept.join(';');
}

function copyInto(doc, source, target, player) {
  for (const n of source.childNodes) {
    if (n.nodeType === 3) {
      target.appendChild(doc.createTextNode(n.data));
      continue;
    }
    if (n.nodeType !== 1) continue;
    const tag = n.localName;
    if (DROPPED.has(tag)) continue;
    const own = KEPT.get(tag);
    if (!own) {
      // Other markup gives its text.
      copyInto(doc, n, target, player);
      continue;
    }
    const e = doc.createElement(tag);
    for (const name of [...COMMON, ...own]) {
      const value = n.getAttribute(name);
      if (value === null) continue;
      if (name === 'style') {
        const style = safeStyle(value);
        if (style) e.setAttribute('style', style);
      } else if (name === 'href') {
        if (linkAllowed(value)) e.setAttribute('href', value);
      } else if (name === 'src') {
        if (pictureAllowed(value)) e.setAttribute('src', value);
      } else if (name === 'target') {
        if (/^_(blank|self|parent|top)$/.test(value)) e.setAttribute('target', value);
      } else {
        e.setAttribute(name, value);
      }
    }
    if (tag === 'img' && !e.hasAttribute('src')) continue;
    if (tag === 'img' && !e.hasAttribute('alt')) e.setAttribute('alt', '');
    if (tag === 'a') {
      if (e.getAttribute('target') === '_blank') e.setAttribute('rel', 'noopener noreferrer');
      const node = /^\s*\{([^{}]*)\}\s*$/.exec(e.getAttribute('href') || '');
      if (node && player) {
        // A node of the tour opens in the player, not as a file.
        e.addEventListener('click', (ev) => { ev.preventDefault(); player.openNext('{' + node[1] + '}'); });
      }
    }
    copyInto(doc, n, e, player);
    target.appendChild(e);
  }
}

/* The markup parsed apart from the page: an inert document, where nothing loads or runs. */
function parsed(markup) {
  return new DOMParser().parseFromString('<!DOCTYPE html><body>' + markup, 'text/html').body;
}

/* Puts the markup into the element as its only content, with the kept formatting. */
export function setPageText(element, markup, player = null) {
  const s = String(markup ?? '');
  if (!/[<&]/.test(s)) {
    element.textContent = s;
    return;
  }
  const doc = element.ownerDocument;
  const fragment = doc.createDocumentFragment();
  copyInto(doc, parsed(s), fragment, player);
  element.replaceChildren(fragment);
}

/* The text that markup shows on screen, for labels, tooltips and alternative texts: no tags,
   nor what scripts and styles hold. */
export function textOf(markup) {
  const s = String(markup ?? '');
  if (!/[<&]/.test(s)) return s;
  const body = parsed(s);
  for (const e of body.querySelectorAll([...DROPPED].join(','))) e.remove();
  return body.textContent.replace(/\s+/g, ' ').trim();
}
