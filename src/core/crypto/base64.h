// Base64 text encoding (the standard alphabet with "=" padding) over byte buffers. The caller
// provides the output buffer; the GetLength functions give the size it needs.
#pragma once

unsigned long Base64EncodeGetLength(unsigned long n);
// Writes the text of n bytes (no terminator); returns the number of characters written.
unsigned long Base64Encode(void* output, void const* input, unsigned long n);
// The buffer size the decoder needs for n characters: 3 bytes per group of 4.
unsigned long Base64DecodeGetLength(unsigned long n);
// Decodes n characters (completed with "=" to a multiple of 4); returns the bytes produced.
// Nothing is validated and decoding never fails: a character outside the alphabet counts as 0.
unsigned long Base64Decode(void* output, void const* input, unsigned long n);
