// Calling the game's exported functions from the page: texts in and out of its memory. The
// rules those functions stand for (the settings' layout, what a story's data file is, which
// files are the player's) are the game's own, never written again here.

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
// the function's own result: {result, text}.
export function textResult(module, call) {
  const buffer = module._malloc(kTextCapacity);
  try {
    const result = call(buffer, kTextCapacity);
    return {result, text: module.UTF8ToString(buffer)};
  } finally {
    module._free(buffer);
  }
}

// Whether a file of this name is a story's data file.
export function isStoryFile(module, name) {
  return withTexts(module, [name], (text) => module._vran_is_story_file(text) !== 0);
}

// Whether a file of this name in a play folder may be the player's.
export function isPlayerFile(module, name) {
  return withTexts(module, [name], (text) => module._vran_is_player_file(text) !== 0);
}
