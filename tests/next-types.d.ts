// The framework's ambient types (style modules, images) for test code that imports the page's
// modules; the page's own next-env.d.ts is written by the build and may not be there yet.
/// <reference types="next" />
/// <reference types="next/image-types/global" />
