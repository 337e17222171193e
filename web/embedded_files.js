// The files a page made into one file carries inside itself, as `avd page` writes them into its
// element #vran-files: a JSON object of each file's name and its bytes, deflated and in base64
// (the program, its WebAssembly and the story package). A page that is served carries none.
const element = document.getElementById('vran-files');
export const embedded = element !== null;
const files = embedded ? JSON.parse(element.textContent) : {};

// The bytes of the carried file of this name, or null when there is none.
export async function embeddedFile(name) {
  if (!Object.hasOwn(files, name)) {
    return null;
  }
  const packed = Uint8Array.from(atob(files[name]), (character) => character.charCodeAt(0));
  const inflated = new Blob([packed]).stream().pipeThrough(new DecompressionStream('deflate-raw'));
  return new Uint8Array(await new Response(inflated).arrayBuffer());
}
