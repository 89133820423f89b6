// HeapTuning.h -- how the process's heap treats memory freed between frames.
#pragma once

// The GL driver frees and takes again tens of megabytes in every crowded frame (vertex data,
// the rasteriser's bins). KeepHeapForFrames sets the C library's two heap thresholds so that this
// memory stays in the process instead of being returned and faulted in again every frame
// (hundreds of page faults a frame):
// - trim threshold 64 MB: up to 64 MB of freed memory at the top of the heap stay there;
// - mapping threshold 32 MB (glibc's largest): blocks up to 32 MB come from the heap rather than
//   from a mapping of their own. Setting the trim threshold also stops glibc from raising this
//   one from its 128 KB start, so the driver's larger per-frame buffers would otherwise be
//   mapped and unmapped every frame.
// Call once at start-up, before the window exists.
void KeepHeapForFrames();
