#pragma once

// The heap's policy for the program's run: memory freed at the top of the
// heap is kept up to 64 MB, and blocks under 32 MB come from the heap itself.
// These are the limits the C library's own adaptation reaches once a large
// block has been freed; set from the start, a job repeated over the same
// model (a network recalculated after each edit) does not give its memory
// back to the system between runs only to fault it in again, page by page
// and zeroed. Without the GNU C library it does nothing.
void SetProgramHeapPolicy();
