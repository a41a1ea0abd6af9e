/* A recording stand-in of the Vimeo Player API for the browser checks (the service cannot be
   reached from a test machine). Every player is kept in standins.vimeo with its node; fire(name)
   calls the handlers the page registered with on(name, fn). */
window.standins = window.standins || {};
window.standins.vimeo = [];
window.Vimeo = {
  Player: function (node) {
    const hooks = {};
    this.on = (name, fn) => { (hooks[name] = hooks[name] || []).push(fn); };
    this.fire = (name) => { for (const fn of hooks[name] || []) fn(); };
    window.standins.vimeo.push({ node, player: this, hooks });
  },
};
