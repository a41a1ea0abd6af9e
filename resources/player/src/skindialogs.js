/* The skin's dialogs (elements of role "dialog") as a keyboard or screen-reader visitor needs
   them: one that opens is modal, takes the focus and holds Tab within itself; closed, it hands
   the focus back to where it was when it opened. Skins show and hide their elements by many
   roads (actions, logic, code), so the player watches what the skin's elements look like
   rather than how they came to. A dialog shown from the start is left as it is. A menu (role
   "menu") is not modal, but when it closes with the focus inside (an item was chosen) the focus
   goes back to where it was when the menu opened, as from a dialog. A node change that takes
   the focused element away gives the focus to the view, and the new node's title is said. */

import { textOf } from './pagetext.js';

// A video or sound with the browser's controls is one of a dialog's controls, and its own
// (play, time, volume) lie inside it.
const MEDIA = 'video[controls],audio[controls]';
const FOCUSABLE = 'a[href],button,input,select,textarea,iframe,' + MEDIA + ',[tabindex]';

/* Shown on the screen: visible, with its ancestors, and of some size. Opacity does not count:
   a dialog fading in is open from its first frame. */
function shown(el) {
  if (!el.isConnected) return false;
  if (el.checkVisibility && !el.checkVisibility({ visibilityProperty: true })) return false;
  const r = el.getBoundingClientRect();
  return r.width > 0 && r.height > 0;
}

export class SkinDialogs {
  constructor(player) {
    this.player = player;
    // The open dialogs, last opened last, with what had the focus before each.
    this.open = [];
    // The open menus, with what had the focus before each.
    this.menus = [];
    // Dialogs seen hidden: only those take the focus when they show.
    this.seenHidden = new WeakSet();
    this.dirty = true;
    const skin = player.divSkin;
    if (typeof MutationObserver === 'function')
      new MutationObserver(() => { this.dirty = true; }).observe(skin, { subtree: true, childList: true, attributes: true,
        attributeFilter: ['style', 'class', 'role'] });
    // What the visitor's screen reader says of a node change: the new node's title.
    this.said = document.createElement('div');
    this.said.className = 'fhplayer_announce';
    this.said.setAttribute('role', 'status');
    this.said.style.cssText = 'position:absolute;left:0;top:0;width:1px;height:1px;overflow:hidden;clip-path:inset(50%);white-space:nowrap;' +
      'opacity:0;pointer-events:none;';
    player.container.appendChild(this.said);
    player.container.addEventListener('keydown', (e) => this._key(e), true);
    // The focus may go into a menu before a frame has seen it open: what it came from is known then.
    player.container.addEventListener('focusin', (e) => {
      const m = e.target && e.target.closest ? e.target.closest('[role="menu"]') : null;
      if (!m || !skin.contains(m) || this.menus.some((o) => o.el === m)) return;
      const from = e.relatedTarget && !m.contains(e.relatedTarget) ? e.relatedTarget : null;
      this.menus.push({ el: m, from });
    });
  }

  /* A node is about to open: where the focus is in the tour, and in which open menu. */
  nodeLeaving() {
    const a = document.activeElement;
    const inTour = !!a && a !== document.body && this.player.container.contains(a);
    const menu = inTour ? this.menus.find((o) => o.el.contains(a)) : null;
    this.leaving = inTour ? { from: menu ? menu.from : null } : null;
  }

  /* The node has opened. A focus that the change took away (the hotspot or item chosen went with
     the old node) goes to the control that opened the menu chosen from, else to the view, once
     the skin has shown the new node; and the node's title is said. */
  nodeOpened(first) {
    if (this.leaving) this.afterNode = { ...this.leaving, frames: 2 };
    this.leaving = null;
    if (first) return;
    const title = textOf(this.player._(this.player.getNodeTitle(this.player.getCurrentNode()))).trim();
    this.said.textContent = '';
    // Said anew even where the title is the last one's.
    if (title) requestAnimationFrame(() => { this.said.textContent = title; });
  }

  _focusAfterNode() {
    const o = this.afterNode;
    if (!o || --o.frames > 0) return;
    this.afterNode = null;
    const a = document.activeElement;
    if (a && a !== document.body && a.isConnected && shown(a) && a.getAttribute('aria-disabled') !== 'true') return;
    const back = o.from && o.from.isConnected && shown(o.from) ? o.from
      : this.player._viewForFocus(textOf(this.player._(this.player.getNodeTitle(this.player.getCurrentNode()))).trim() || this.player._('View'));
    this.player._quietFocus = true;
    try { back.focus({ preventScroll: true }); } finally { this.player._quietFocus = false; }
  }

  /* Once a frame, where the skin changed: dialogs that showed or hid. */
  frame() {
    this._focusAfterNode();
    // A focus to give back whose element was not on the screen yet (the skin still laying out).
    if (this.pending && --this.pending.frames >= 0) {
      if (this._giveBack(this.pending.o, this.pending.dialog)) this.pending = null;
    } else {
      this.pending = null;
    }
    if (!this.dirty) return;
    this.dirty = false;
    const dialogs = [...this.player.divSkin.querySelectorAll('[role="dialog"]')];
    for (const d of dialogs) {
      const on = shown(d);
      const i = this.open.findIndex((o) => o.el === d);
      if (on && i < 0 && this.seenHidden.has(d)) this._opened(d);
      else if (!on && i >= 0) this._closed(i);
      if (!on) this.seenHidden.add(d);
    }
    for (let i = this.open.length - 1; i >= 0; i--) if (!dialogs.includes(this.open[i].el)) this._closed(i);
    const menus = [...this.player.divSkin.querySelectorAll('[role="menu"]')];
    for (const m of menus) {
      const on = shown(m);
      const i = this.menus.findIndex((o) => o.el === m);
      if (on && i < 0) {
        const from = document.activeElement;
        this.menus.push({ el: m, from: from && from !== document.body && !m.contains(from) ? from : null });
      } else if (!on && i >= 0) {
        const [o] = this.menus.splice(i, 1);
        this._giveBack(o, false);
      }
    }
    for (let i = this.menus.length - 1; i >= 0; i--) {
      if (!menus.includes(this.menus[i].el)) this._giveBack(this.menus.splice(i, 1)[0], false);
    }
  }

  _items(d) {
    const ends = this.ends ? [this.ends.first, this.ends.last] : [];
    return [...d.querySelectorAll(FOCUSABLE)].filter((e) => e.tabIndex >= 0 && !e.hasAttribute('disabled') && shown(e) && !ends.includes(e));
  }

  _opened(d) {
    const from = document.activeElement;
    this.open.push({ el: d, from: from && from !== document.body ? from : null });
    d.setAttribute('aria-modal', 'true');
    const first = this._items(d)[0];
    if (first) first.focus({ preventScroll: true });
    else {
      if (!d.hasAttribute('tabindex')) d.setAttribute('tabindex', '-1');
      d.focus({ preventScroll: true });
    }
  }

  _closed(i) {
    const [o] = this.open.splice(i, 1);
    if (this.ends && this.ends.dialog === o.el) this._dropEnds();
    this._giveBack(o, true);
  }

  /* The focus back from a closed dialog or menu, where it was lost with it: not where the visitor took it. */
  _giveBack(o, dialog) {
    const a = document.activeElement;
    const lost = !a || a === document.body || o.el.contains(a) || !shown(a);
    if (!lost) return true;
    const back = o.from && o.from.isConnected && shown(o.from) ? o.from : dialog && this.open.length ? this.open[this.open.length - 1].el : null;
    if (!back) {
      // Tried again for a few frames: the element may show once the skin has laid out again.
      if (o.from && o.from.isConnected && !this.pending) this.pending = { o, dialog, frames: 30 };
      return false;
    }
    // Given back, the focus leaves the view where the visitor has it (a hotspot that takes the
    // focus would otherwise turn the view to itself).
    this.player._quietFocus = true;
    try { back.focus({ preventScroll: true }); } finally { this.player._quietFocus = false; }
    return true;
  }

  /* Tab and Shift+Tab go round within the dialog opened last. */
  _key(e) {
    if (e.key !== 'Tab' || e.altKey || e.ctrlKey || e.metaKey) return;
    this.frame();
    const top = this.open[this.open.length - 1];
    if (!top) return;
    const items = this._items(top.el);
    const a = document.activeElement;
    if (a && a.matches && a.matches(MEDIA) && items.includes(a)) {
      this._throughMedia(top.el, items);
      return;
    }
    e.preventDefault();
    if (!items.length) { top.el.focus({ preventScroll: true }); return; }
    const at = items.indexOf(document.activeElement);
    const next = at < 0 ? (e.shiftKey ? items.length - 1 : 0) : (at + (e.shiftKey ? -1 : 1) + items.length) % items.length;
    items[next].focus({ preventScroll: true });
  }

  /* The browser takes Tab through a medium's own controls, which no script can focus; where it
     leaves them past either end of the dialog, a stop placed there for the while sends the focus
     round to the dialog's other end. The stops go once the focus is elsewhere. */
  _throughMedia(d, items) {
    if (this.ends && this.ends.dialog === d) return;
    this._dropEnds();
    const stop = (to) => {
      const s = document.createElement('div');
      s.tabIndex = 0;
      s.style.cssText = 'position:absolute;left:0;top:0;width:1px;height:1px;opacity:0;overflow:hidden;';
      s.addEventListener('focus', () => {
        this._dropEnds();
        to().focus({ preventScroll: true });
      });
      return s;
    };
    const first = stop(() => items[items.length - 1]), last = stop(() => items[0]);
    d.insertBefore(first, d.firstChild);
    d.appendChild(last);
    const media = document.activeElement;
    const away = (e) => { if (e.target !== media && e.target !== first && e.target !== last) this._dropEnds(); };
    document.addEventListener('focusin', away, true);
    this.ends = { dialog: d, first, last, away };
  }

  _dropEnds() {
    if (!this.ends) return;
    const { first, last, away } = this.ends;
    this.ends = null;
    document.removeEventListener('focusin', away, true);
    first.remove();
    last.remove();
  }
}
