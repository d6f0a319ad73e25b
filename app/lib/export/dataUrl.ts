/** Standard Base64 of the text's UTF-8 bytes, for loading a drawing as an image. */
export function utf8ToBase64(text: string): string {
  const bytes = new TextEncoder().encode(text);
  let binary = "";
  const chunk = 0x8000;
  for (let i = 0; i < bytes.length; i += chunk) {
    binary += String.fromCharCode(...bytes.subarray(i, i + chunk));
  }
  return btoa(binary);
}

export function svgDataUrl(svg: string): string {
  return `data:image/svg+xml;charset=utf-8;base64,${utf8ToBase64(svg)}`;
}

/** The bytes of a Base64 data URL of the given type; throws on data that is not valid Base64. */
export function dataUrlBytes(dataUrl: string, mimeType: string): Uint8Array {
  const prefix = `data:${mimeType};base64,`;
  const payload = dataUrl.startsWith(prefix) ? dataUrl.slice(prefix.length) : dataUrl;
  const binary = atob(payload);
  const bytes = new Uint8Array(binary.length);
  for (let i = 0; i < binary.length; i++) bytes[i] = binary.charCodeAt(i);
  return bytes;
}
