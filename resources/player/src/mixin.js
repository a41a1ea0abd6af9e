/* The player is one object to skins and generated scripts, but each of its concerns (view
   maths, camera moves, input, gyroscope, transitions, clips, media) is written as a class of
   its own. mixin() copies such a class's methods onto the player's prototype, as they would be
   were they written in the player's class: `this` is the player and the state stays the
   player's. A name given twice fails at once rather than one silently replacing the other. */
export function mixin(target, ...concerns) {
  for (const concern of concerns) {
    for (const name of Object.getOwnPropertyNames(concern.prototype)) {
      if (name === 'constructor') continue;
      if (Object.prototype.hasOwnProperty.call(target.prototype, name)) throw new Error('Player method defined twice: ' + name);
      Object.defineProperty(target.prototype, name, Object.getOwnPropertyDescriptor(concern.prototype, name));
    }
  }
}
