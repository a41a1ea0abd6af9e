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

// The pictures VR skins load are colour pictures in sRGB; the player's VR view writes sRGB, so
// left unmarked they would be taken as linear light and come out too bright.
class TextureLoader extends three.TextureLoader {
  load(url, onLoad, onProgress, onError) {
    const texture = super.load(url, onLoad, onProgress, onError);
    texture.colorSpace = three.SRGBColorSpace;
    return texture;
  }
}

// VR skin scripts convert their colours to linear light themselves, as three.js did before it
// managed colours; with management on, every colour would be converted twice and come out dark.
three.ColorManagement.enabled = false;

export const THREE = { ...three, Math: three.MathUtils, PlaneBufferGeometry, TextureLoader, LinearEncoding, sRGBEncoding };
