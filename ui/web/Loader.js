// How the page's WebAssembly starts, placed at the top of emscripten's script
// (--pre-js). cmake/assemble_page.py puts the code into the page itself, as
// base64 in the template #draw2d-code just before that script, since a page
// opened from a file may fetch nothing beside it. The code is decoded,
// compiled and instantiated at once, so that main draws the first frame
// within the script, while the page is still being parsed: no fetch of the
// code, no wait for a promise, no paint of the empty page first.
Module['instantiateWasm'] = function (imports, receiveInstance) {
  var block = document.getElementById('draw2d-code');
  var text = block.content.textContent;
  // Its text read, the page holds the elements it always has.
  block.remove();
  var bytes;
  if (Uint8Array.fromBase64) {
    bytes = Uint8Array.fromBase64(text);
  } else {  // engines from before 2025
    var binary = atob(text);
    bytes = new Uint8Array(binary.length);
    for (var i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);
  }
  var module;
  try {
    module = new WebAssembly.Module(bytes);
  } catch (error) {
    // An engine that compiles no code this large on the page's thread
    // (older chromium) does it in the background: the first frame a turn later.
    if (!(error instanceof RangeError)) throw error;
    WebAssembly.instantiate(bytes, imports).then(function (result) {
      receiveInstance(result.instance, result.module);
    });
    return {};
  }
  var instance = new WebAssembly.Instance(module, imports);
  receiveInstance(instance, module);
  return instance.exports;
};
