/* Copies the methods and accessors of classes onto another class's prototype, so that its objects
   answer them as their own, `this` being the object. A name the class has already, of its own or
   from a base, or that an earlier class brought, is a fault in the sources, not an override. */
export function mixin(target, ...sources) {
  for (const source of sources) {
    for (const [name, d] of Object.entries(Object.getOwnPropertyDescriptors(source.prototype))) {
      if (name === 'constructor') continue;
      if (name in target.prototype) throw new Error(source.name + '.' + name + ' is defined twice on ' + target.name);
      Object.defineProperty(target.prototype, name, d);
    }
  }
}
