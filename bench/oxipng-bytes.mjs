// Bytes of oxipng (the npm package @jsquash/oxipng, oxipng compiled to
// WebAssembly, single-threaded in node) at one level: every PNG of a folder
// optimised into another, for the lossless benchmark. Bytes only: its time in
// node says nothing about oxipng's own.
// usage: node bench/oxipng-bytes.mjs PACKAGE_DIR LEVEL IN_DIR OUT_DIR
import { readFileSync, readdirSync, writeFileSync } from 'fs';
import path from 'path';
import { pathToFileURL } from 'url';

const [packageDir, level, inDir, outDir] = process.argv.slice(2);
const { default: optimise, init } = await import(pathToFileURL(path.join(packageDir, 'optimise.js')).href);
const wasm = readFileSync(path.join(packageDir, 'codec', 'pkg', 'squoosh_oxipng_bg.wasm'));
await init(await WebAssembly.compile(wasm));
for (const name of readdirSync(inDir).filter((n) => n.endsWith('.png')).sort()) {
    const input = readFileSync(path.join(inDir, name));
    const output = await optimise(input.buffer.slice(input.byteOffset, input.byteOffset + input.length),
                                  { level: Number(level), interlace: false, optimiseAlpha: false });
    writeFileSync(path.join(outDir, name), Buffer.from(output));
}
