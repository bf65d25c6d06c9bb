// The page side of the browser host (part of every app's module, after emscripten's runtime):
// the canvas at a whole-number scale, the command-line field, the pointer and keys of the
// display, and the button that saves the picture. The module does all the deciding; this only
// shows its picture and hands it the page's input.
var browserPage = (function () {
  'use strict';
  const encoder = new TextEncoder();
  const navigationKeys = new Set(['ArrowLeft', 'ArrowRight', 'ArrowUp', 'ArrowDown', 'Home',
    'End', 'PageUp', 'PageDown']);
  let width = 0;
  let height = 0;
  let rgbaPointer = 0;
  let canvas = null;
  let context = null;
  let field = null;
  let pointerDown = false;

  // Device pixels per display pixel: ?scale=N when given, else the largest whole number that
  // fits the window. The canvas keeps the display's own size; CSS enlarges it, and a whole
  // number of device pixels per display pixel keeps the pixels crisp at any zoom.
  function chosenScale() {
    const asked = Number.parseInt(new URLSearchParams(location.search).get('scale'), 10);
    if (asked >= 1) {
      return asked;
    }
    const ratio = window.devicePixelRatio || 1;
    const controls = document.getElementById('controls');
    const roomWidth = (document.documentElement.clientWidth - 32) * ratio;
    const roomHeight = (window.innerHeight - controls.offsetHeight - 48) * ratio;
    return Math.max(1, Math.floor(Math.min(roomWidth / width, roomHeight / height)));
  }

  function fit() {
    const scale = chosenScale();
    const ratio = window.devicePixelRatio || 1;
    canvas.style.width = (width * scale) / ratio + 'px';
    canvas.style.height = (height * scale) / ratio + 'px';
    canvas.dataset.scale = String(scale);
  }

  function showLine() {
    field.value = UTF8ToString(_browser_host_line());
    field.setSelectionRange(field.value.length, field.value.length);
  }

  // Text reaches the module as the bytes a terminal would send for it.
  function type(text) {
    for (const byte of encoder.encode(text)) {
      _browser_host_type(byte);
    }
    showLine();
  }

  // The keys that edit the line, as the terminal has them: true when the key was one.
  function editLine(event) {
    if (event.ctrlKey || event.metaKey || event.altKey || event.isComposing) {
      return false;
    }
    if (event.key === 'Enter') {
      type('\r');
    } else if (event.key === 'Backspace') {
      type('\b');
    } else if (event.key === 'Delete') {
      type('\x7f');
    } else if ([...event.key].length === 1) {
      type(event.key);
    } else {
      return false;
    }
    return true;
  }

  function listenToField() {
    field.addEventListener('keydown', (event) => {
      // Keys that would move the caret are ignored, as the terminal's are: the field always
      // shows the line with the caret at its end.
      if (editLine(event) || navigationKeys.has(event.key)) {
        event.preventDefault();
      }
    });
    // Input that comes without a key (an on-screen keyboard, an input method) goes through the
    // same rules; nothing edits the field but the module.
    field.addEventListener('beforeinput', (event) => {
      event.preventDefault();
      if (event.inputType === 'insertText' && event.data) {
        type(event.data);
      } else if (event.inputType === 'deleteContentBackward') {
        type('\b');
      } else if (event.inputType === 'deleteContentForward') {
        type('\x7f');
      }
    });
    // A pasted text is typed as a whole, its line ends included.
    field.addEventListener('paste', (event) => {
      event.preventDefault();
      type(event.clipboardData.getData('text/plain').replace(/\r\n/g, '\n'));
    });
    field.addEventListener('drop', (event) => event.preventDefault());
    for (const name of ['mouseup', 'focus', 'select']) {
      field.addEventListener(name, () => field.setSelectionRange(field.value.length,
        field.value.length));
    }
  }

  function displayPoint(event) {
    const box = canvas.getBoundingClientRect();
    const x = Math.floor(((event.clientX - box.left) * width) / box.width);
    const y = Math.floor(((event.clientY - box.top) * height) / box.height);
    return { x, y, inside: x >= 0 && y >= 0 && x < width && y < height };
  }

  // Presses, moves with the button held and releases inside the display; a release outside it
  // (the pointer is captured while pressed) is reported at the nearest edge, so every press
  // ends.
  function listenToDisplay() {
    canvas.addEventListener('pointerdown', (event) => {
      const point = displayPoint(event);
      if (event.button !== 0 || !point.inside) {
        return;
      }
      pointerDown = true;
      canvas.setPointerCapture(event.pointerId);
      canvas.focus();
      _browser_host_pointer(point.x, point.y, 1);
      event.preventDefault();
    });
    canvas.addEventListener('pointermove', (event) => {
      const point = displayPoint(event);
      if (pointerDown && point.inside) {
        _browser_host_pointer(point.x, point.y, 1);
      }
    });
    const release = (event) => {
      if (!pointerDown) {
        return;
      }
      pointerDown = false;
      const point = displayPoint(event);
      _browser_host_pointer(Math.min(Math.max(point.x, 0), width - 1),
        Math.min(Math.max(point.y, 0), height - 1), 0);
    };
    canvas.addEventListener('pointerup', release);
    canvas.addEventListener('pointercancel', release);
    // Keys typed on the display reach the app, and characters edit the line as well, as in the
    // desktop window.
    canvas.addEventListener('keydown', (event) => {
      ccall('browser_host_key', null, ['string', 'number'], [event.code, 1]);
      if (editLine(event) || navigationKeys.has(event.key) || event.key === ' ') {
        event.preventDefault();
      }
    });
    canvas.addEventListener('keyup', (event) => {
      ccall('browser_host_key', null, ['string', 'number'], [event.code, 0]);
    });
  }

  function save() {
    const tick = _browser_host_tick();
    canvas.toBlob((blob) => {
      const link = document.createElement('a');
      link.href = URL.createObjectURL(blob);
      link.download = document.body.dataset.app + '-tick' + tick + '.png';
      document.body.appendChild(link);
      link.click();
      link.remove();
      setTimeout(() => URL.revokeObjectURL(link.href), 10000);
    }, 'image/png');
  }

  return {
    start(displayWidth, displayHeight, pointer) {
      width = displayWidth;
      height = displayHeight;
      rgbaPointer = pointer;
      canvas = document.getElementById('display');
      canvas.width = width;
      canvas.height = height;
      context = canvas.getContext('2d', { alpha: false });
      field = document.getElementById('command-line');
      fit();
      window.addEventListener('resize', fit);
      listenToField();
      listenToDisplay();
      document.getElementById('save').addEventListener('click', save);
      showLine();
      this.present(0);
    },

    present(tick) {
      const pixels = new Uint8ClampedArray(HEAPU8.buffer, rgbaPointer, width * height * 4);
      context.putImageData(new ImageData(pixels, width, height), 0, 0);
      canvas.dataset.tick = String(tick);
      document.getElementById('status').textContent =
        `${width} \u00d7 ${height} pixels, shown at ${canvas.dataset.scale}\u00d7, refresh ${tick}`;
    },
  };
})();
