/* The skin's dialogs (elements of role "dialog") as a keyboard or screen-reader visitor needs
   them: one that opens is modal, takes the focus and holds Tab within itself; closed, it hands
   the focus back to where it was when it opened. Skins show and hide their elements by many
   roads (actions, logic, code), so the player watches what the skin's elements look like
   rather than how they came to. A dialog shown from the start is left as it is. A menu (role
   "menu") is not modal, but when it closes with the focus inside (an item was chosen) the focus
   goes back to where it was when the menu opened, as from a dialog. */

const FOCUSABLE = 'a[href],button,input,select,textarea,iframe,[tabindex]';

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
    player.container.addEventListener('keydown', (e) => this._key(e), true);
    // The focus may go into a menu before a frame has seen it open: what it came from is known then.
    player.container.addEventListener('focusin', (e) => {
      const m = e.target && e.target.closest ? e.target.closest('[role="menu"]') : null;
      if (!m || !skin.contains(m) || this.menus.some((o) => o.el === m)) return;
      const from = e.relatedTarget && !m.contains(e.relatedTarget) ? e.relatedTarget : null;
      this.menus.push({ el: m, from });
    });
  }

  /* Once a frame, where the skin changed: dialogs that showed or hid. */
  frame() {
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
    return [...d.querySelectorAll(FOCUSABLE)].filter((e) => e.tabIndex >= 0 && !e.hasAttribute('disabled') && shown(e));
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
    e.preventDefault();
    if (!items.length) { top.el.focus({ preventScroll: true }); return; }
    const at = items.indexOf(document.activeElement);
    const next = at < 0 ? (e.shiftKey ? items.length - 1 : 0) : (at + (e.shiftKey ? -1 : 1) + items.length) % items.length;
    items[next].focus({ preventScroll: true });
  }
}
