// The page's side of ui/web/WebBackend.cpp: the canvas, the caption, the
// error dialog and the events, on the elements ui/web/Page.html holds.
mergeInto(LibraryManager.library, {
  draw2d_page_open: function (caption, width, height) {
    var canvas = document.getElementById('draw2d-canvas');
    var title = document.querySelector('title');
    if (!title) title = document.head.appendChild(document.createElement('title'));
    // The element's text keeps the caption's trailing blank, which reading
    // document.title strips (setting it keeps it): the heading and the name
    // are copied from the element, not from document.title.
    title.textContent = UTF8ToString(caption);
    // The page's heading, and the canvas's name until the program describes it.
    document.getElementById('draw2d-heading').textContent = title.textContent;
    canvas.setAttribute('aria-label', title.textContent);
    canvas.width = width;
    canvas.height = height;

    // Picture pixels under the pointer: the canvas's own pixels, whatever
    // size the page shows it at. Outside the canvas they run past its edges.
    function pixel(event) {
      var rect = canvas.getBoundingClientRect();
      return [Math.floor((event.clientX - rect.left) * canvas.width / rect.width),
              Math.floor((event.clientY - rect.top) * canvas.height / rect.height)];
    }
    // Pointer events cover the mouse, a pen and a finger alike. Only the
    // primary pointer presses, and one press is followed by its one release,
    // as with a desktop mouse: a second finger is ignored. A press captures
    // the pointer, so its release is reported wherever it happens, as a
    // desktop window reports a release outside it.
    var pressing = null;  // the pointerId of the press under way
    function release(x, y) {
      pressing = null;
      _draw2d_web_mouse(2, x, y);
    }
    canvas.addEventListener('pointerdown', function (event) {
      if (event.button !== 0 || !event.isPrimary || pressing !== null) return;
      pressing = event.pointerId;
      canvas.setPointerCapture(event.pointerId);
      var at = pixel(event);
      _draw2d_web_mouse(1, at[0], at[1]);
    });
    canvas.addEventListener('pointerup', function (event) {
      if (event.pointerId !== pressing) return;
      var at = pixel(event);
      release(at[0], at[1]);
    });
    // A press the browser takes back (a scroll, a palm, a lost capture) ends
    // off the canvas, where a release clicks nothing.
    function abandon(event) {
      if (event.pointerId === pressing) release(-1, -1);
    }
    canvas.addEventListener('pointercancel', abandon);
    canvas.addEventListener('lostpointercapture', abandon);

    // Enter (on its press) and Space (on its release) click the canvas, as
    // they do any button: a press and a release at its middle.
    function clickByKey() {
      if (pressing !== null) return;
      var x = canvas.width >> 1, y = canvas.height >> 1;
      _draw2d_web_mouse(1, x, y);
      _draw2d_web_mouse(2, x, y);
    }
    var spacePressed = false;  // on the canvas: a release elsewhere clicks nothing
    canvas.addEventListener('keydown', function (event) {
      if (event.key !== 'Enter' && event.key !== ' ') return;
      // Ours alone: no scrolling, and no Enter reaching the error dialog's
      // handler for the dialog this very click may open.
      event.preventDefault();
      event.stopPropagation();
      if (event.key === ' ') spacePressed = true;
      else if (!event.repeat) clickByKey();
    });
    canvas.addEventListener('keyup', function (event) {
      if (event.key !== ' ' || !spacePressed) return;
      event.preventDefault();
      spacePressed = false;
      clickByKey();
    });
    canvas.addEventListener('blur', function () { spacePressed = false; });

    // The device pixel ratio now, and again whenever it changes (a zoom, a
    // move to a screen of another density).
    function watchDensity() {
      var ratio = window.devicePixelRatio || 1;
      _draw2d_web_density(ratio);
      window.matchMedia('(resolution: ' + ratio + 'dppx)')
          .addEventListener('change', watchDensity, {once: true});
    }
    watchDensity();
  },

  // Each picture pixel as scale × scale device pixels: CSS pixels are device
  // pixels divided by the ratio.
  draw2d_page_set_scale: function (scale) {
    var canvas = document.getElementById('draw2d-canvas');
    var ratio = window.devicePixelRatio || 1;
    canvas.style.width = (canvas.width * scale / ratio) + 'px';
    canvas.style.height = (canvas.height * scale / ratio) + 'px';
  },

  draw2d_page_present: function (rgba, width, height) {
    var canvas = document.getElementById('draw2d-canvas');
    if (canvas.width !== width || canvas.height !== height) {
      canvas.width = width;
      canvas.height = height;
      _draw2d_web_density(window.devicePixelRatio || 1);
    }
    var pixels = new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4);
    canvas.getContext('2d').putImageData(new ImageData(pixels, width, height), 0, 0);
    // Frames shown so far, and when the first was: what a page's test or a
    // timing tool can wait for.
    var shown = Number(canvas.dataset.frames || 0) + 1;
    canvas.dataset.frames = String(shown);
    if (shown === 1) performance.mark('draw2d-first-frame');
  },

  // What the canvas shows and what clicking it does, for assistive technology.
  draw2d_page_describe: function (text) {
    document.getElementById('draw2d-canvas').setAttribute('aria-label', UTF8ToString(text));
  },

  draw2d_page_show_error: function (title, text) {
    var box = document.getElementById('draw2d-error');
    box.querySelector('.title').textContent = UTF8ToString(title);
    box.querySelector('.text').textContent = UTF8ToString(text);
    // Enter dismisses it as a desktop error box's default button would, even
    // when a click beside the dialog has taken the focus off its button.
    if (!box.dataset.enterDismisses) {
      box.dataset.enterDismisses = 'yes';
      document.addEventListener('keydown', function (event) {
        if (!box.open || event.key !== 'Enter') return;
        event.preventDefault();
        box.close();
      });
    }
    if (!box.open) box.showModal();
  }
});
