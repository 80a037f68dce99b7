// Reads the pixels of a PNG screenshot (8-bit grey, grey and alpha, RGB or RGBA, not
// interlaced), enough to tell a drawn frame from a blank one without an image library.
import zlib from "node:zlib";

const Signature = Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);
const ChannelsOfColourType = {
    0: 1,
    2: 3,
    4: 2,
    6: 4
};

function Paeth(left, up, upLeft) {
    const estimate = left + up - upLeft;
    const toLeft = Math.abs(estimate - left);
    const toUp = Math.abs(estimate - up);
    const toUpLeft = Math.abs(estimate - upLeft);
    if (toLeft <= toUp && toLeft <= toUpLeft)
        return left;
    return toUp <= toUpLeft ? up : upLeft;
}

// Undoes each row's filter in place; rows are stride bytes after their filter byte.
function Unfilter(raw, height, stride, channels) {
    const pixels = Buffer.alloc(height * stride);
    for (let y = 0; y < height; y++) {
        const filter = raw[y * (stride + 1)];
        const row = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
        const out = y * stride;
        const previous = out - stride;
        for (let i = 0; i < stride; i++) {
            const left = i >= channels ? pixels[out + i - channels] : 0;
            const up = y > 0 ? pixels[previous + i] : 0;
            const upLeft = y > 0 && i >= channels ? pixels[previous + i - channels] : 0;
            const predictions = [0, left, up, (left + up) >> 1, Paeth(left, up, upLeft)];
            if (predictions[filter] === undefined)
                throw new Error(`PNG row ${y} has unknown filter ${filter}`);
            pixels[out + i] = (row[i] + predictions[filter]) & 0xff;
        }
    }
    return pixels;
}

export function DecodePng(buffer) {
    if (!buffer.subarray(0, 8).equals(Signature))
        throw new Error("not a PNG file");
    let header = null;
    const data = [];
    for (let at = 8; at < buffer.length;) {
        const length = buffer.readUInt32BE(at);
        const type = buffer.toString("latin1", at + 4, at + 8);
        const body = buffer.subarray(at + 8, at + 8 + length);
        if (type === "IHDR") {
            header = {
                width: body.readUInt32BE(0),
                height: body.readUInt32BE(4),
                depth: body[8],
                colourType: body[9],
                interlace: body[12],
            };
        } else if (type === "IDAT") {
            data.push(body);
        } else if (type === "IEND") {
            break;
        }
        at += 12 + length;
    }
    const channels = header && ChannelsOfColourType[header.colourType];
    if (!channels || header.depth !== 8 || header.interlace !== 0)
        throw new Error(`unsupported PNG: ${JSON.stringify(header)}`);
    const stride = header.width * channels;
    const raw = zlib.inflateSync(Buffer.concat(data));
    return {
        width: header.width,
        height: header.height,
        channels,
        pixels: Unfilter(raw, header.height, stride, channels),
    };
}

// How many different colours (alpha left out) the picture holds.
export function DistinctColours({pixels, channels}) {
    const colours = new Set();
    const colourChannels = channels >= 3 ? 3 : 1;
    for (let i = 0; i < pixels.length; i += channels) {
        let key = 0;
        for (let c = 0; c < colourChannels; c++)
            key = key * 256 + pixels[i + c];
        colours.add(key);
    }
    return colours.size;
}
