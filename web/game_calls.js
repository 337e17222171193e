// Calling the game's exported functions from the page: texts and bytes in and out of its memory.
// The rules those functions stand for (the settings' layout, what a story's data file is, which
// files are the player's, the bounds of a story, what a story package holds) are the game's own,
// never written again here.

const kTextCapacity = 1 << 16;

// Runs `body` with each text as a C string on the game's heap, freed afterwards.
export function withTexts(module, texts, body) {
  const pointers = texts.map((text) => {
    const size = module.lengthBytesUTF8(text) + 1;
    const pointer = module._malloc(size);
    module.stringToUTF8(text, pointer, size);
    return pointer;
  });
  try {
    return body(...pointers);
  } finally {
    pointers.forEach((pointer) => module._free(pointer));
  }
}

// The text a function writes into a buffer it is given last, with the buffer's capacity, and
// the function's own result: {result, text, full}; full when the text filled the buffer, so
// that it may have been cut.
export function textResult(module, call, capacity = kTextCapacity) {
  const buffer = module._malloc(capacity);
  try {
    const result = call(buffer, capacity);
    const end = module.HEAPU8.subarray(buffer, buffer + capacity).indexOf(0);
    return {result, text: module.UTF8ToString(buffer), full: end === capacity - 1};
  } finally {
    module._free(buffer);
  }
}

// Runs `body` with the bytes copied onto the game's heap (their address), freed afterwards.
export function withBytes(module, bytes, body) {
  const pointer = module._malloc(Math.max(bytes.length, 1));
  try {
    module.HEAPU8.set(bytes, pointer);
    return body(pointer);
  } finally {
    module._free(pointer);
  }
}

// The bounds of a story the page takes from outside, in bytes: {file, story, zip}, a file of it,
// all of its files, and the file of a story package or a zip.
export function storyBounds(module) {
  const at = module._malloc(12);
  try {
    module._vran_story_bounds(at);
    const [file, story, zip] = new Int32Array(module.HEAPU8.buffer, at, 3);
    return {file, story, zip};
  } finally {
    module._free(at);
  }
}

// Whether the bytes start as a story package does. The game looks at the first bytes only (a
// zip's first record of 30 bytes, then the name "mimetype" and the type): these hold them.
const kPackageStart = 256;
export function isStoryPackage(module, bytes) {
  const start = bytes.subarray(0, kPackageStart);
  return withBytes(module, start,
                   (pointer) => module._vran_is_story_package(pointer, start.length) !== 0);
}

// The entries of the story package's bytes to unpack ({path, method, offset, packedSize, size,
// crc}), once the game has checked its records; throws an Error with the game's words for what
// is wrong.
export function packageEntries(module, bytes) {
  const {result, text} = withBytes(module, bytes, (pointer) => {
    const entries = (capacity) => textResult(module, (out, room) => module._vran_package_entries(
        pointer, bytes.length, out, room), capacity);
    const first = entries(kTextCapacity);
    // Only a package of a great many entries fills it: asked again with room for all, since
    // each entry's line is shorter than the entry's records in the zip.
    return first.full ? entries(bytes.length + kTextCapacity) : first;
  });
  if (result !== 0) {
    throw new Error(text);
  }
  return text.split('\n').filter((line) => line !== '').map((line) => {
    const [path, ...numbers] = line.split('\t');
    const [method, offset, packedSize, size, crc] = numbers.map(Number);
    return {path, method, offset, packedSize, size, crc};
  });
}

// What keeps the package unzipped into the folder from being played, or ''.
export function stagedPackageProblem(module, folder) {
  return withTexts(module, [folder], (staged) => textResult(
      module, (out, capacity) => module._vran_staged_package_problem(staged, out, capacity))).text;
}

// Whether a file of this name is a story's data file.
export function isStoryFile(module, name) {
  return withTexts(module, [name], (text) => module._vran_is_story_file(text) !== 0);
}

// Whether a file of this name in a play folder may be the player's.
export function isPlayerFile(module, name) {
  return withTexts(module, [name], (text) => module._vran_is_player_file(text) !== 0);
}
