// The shared library is the sum of its modules; this file gives it a translation unit of its own.
