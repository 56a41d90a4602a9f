// A look at every heap of the process.
#pragma once

/// False when a block was overrun or written to after it was freed; needs the guarded heap to see much.
bool HeapsAreSound();

int CountHeapBlocks();
