// A canvas that shows one of the core's 400 x 400 images at one image pixel
// per device pixel: its backing store is 400 x 400, its CSS size
// 400 / devicePixelRatio, and the image goes in with putImageData (no
// scaling, no smoothing). Whether the browser really gives it 400 x 400
// device pixels is confirmed by a ResizeObserver's devicePixelContentBox
// where the browser has one: true, or false when it gives another size;
// null where the browser cannot tell (it has no such box).

export const imageSize = 400;

export function imageCanvas(ratio) {
  const canvas = document.createElement("canvas");
  canvas.width = imageSize;
  canvas.height = imageSize;
  canvas.className = "yabane-image";
  canvas.style.position = "absolute";
  canvas.style.width = `${imageSize / ratio}px`;
  canvas.style.height = `${imageSize / ratio}px`;
  canvas.style.imageRendering = "pixelated";
  return canvas;
}

// Puts the image's pixels into the canvas's backing store as they are (the
// ImageData takes the image's rgba itself, no copy).
export function drawImage(canvas, image) {
  const context = canvas.getContext("2d");
  if (!context) return;  // a DOM without canvases (tests) draws nothing
  context.putImageData(new ImageData(image.rgba, image.width, image.height), 0, 0);
}

// Whether every canvas (already in the document) gets exactly 400 x 400
// device pixels: true, false, or null when the browser has no
// devicePixelContentBox. Waits at most `waitMs` for the browser's answer.
export function confirmOneToOne(canvases, waitMs = 1000) {
  if (typeof ResizeObserver === "undefined") return Promise.resolve(null);
  return new Promise((resolve) => {
    const sizes = new Map();
    let observer = null;
    const done = (value) => {
      clearTimeout(timer);
      observer?.disconnect();
      resolve(value);
    };
    const timer = setTimeout(() => done(null), waitMs);
    try {
      observer = new ResizeObserver((entries) => {
        for (const entry of entries) {
          const box = entry.devicePixelContentBoxSize?.[0];
          if (!box) return done(null);
          sizes.set(entry.target, box.inlineSize === imageSize && box.blockSize === imageSize);
        }
        if (sizes.size === canvases.length) done([...sizes.values()].every(Boolean));
      });
      for (const canvas of canvases) observer.observe(canvas, { box: "device-pixel-content-box" });
    } catch {
      done(null);  // a browser that knows no such box
    }
  });
}
