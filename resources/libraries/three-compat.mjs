/* three.js as tours load it, with the names of earlier releases that VR skin scripts still
   use: THREE.Math (now MathUtils), THREE.PlaneBufferGeometry (now PlaneGeometry) and a
   texture's `encoding` with THREE.sRGBEncoding (now `colorSpace`). The module namespace is
   read-only, so the global is a copy of it with these names added. */
import * as three from 'three';

class PlaneBufferGeometry extends three.PlaneGeometry {}

// The numbers earlier releases gave the two encodings.
const LinearEncoding = 3000;
const sRGBEncoding = 3001;

if (!Object.getOwnPropertyDescriptor(three.Texture.prototype, 'encoding')) {
  Object.defineProperty(three.Texture.prototype, 'encoding', {
    get() { return this.colorSpace === three.SRGBColorSpace ? sRGBEncoding : LinearEncoding; },
    set(v) { this.colorSpace = v === sRGBEncoding ? three.SRGBColorSpace : three.NoColorSpace; },
    configurable: true,
  });
}

export const THREE = { ...three, Math: three.MathUtils, PlaneBufferGeometry, LinearEncoding, sRGBEncoding };
