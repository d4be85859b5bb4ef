// Linked as a JS library after Emscripten's own: the pixel ratio SDL draws the canvas at is the
// page's choice (web/shell.js caps it and lowers it when frames run slow), not always the device's.
mergeInto(LibraryManager.library, {
  emscripten_get_device_pixel_ratio: function() {
    if (Module['gpPixelRatio']) return Module['gpPixelRatio']();
    return (typeof devicePixelRatio === 'number' && devicePixelRatio) || 1.0;
  },
});
