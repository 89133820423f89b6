// HeapTuning.h -- how the process's heap treats memory freed between frames.
#pragma once

// The GL driver frees and takes again tens of megabytes in every crowded frame (vertex data,
// the rasteriser's bins). With the C library's default trim threshold the top of the heap goes
// back to the system after each frame and is faulted in again in the next: hundreds of page
// faults a frame. This keeps up to 64 MB of freed memory in the heap instead. Call once at
// start-up, before the window exists.
void KeepHeapForFrames();
