/* A configuration document the reader cannot read; the message says what and at which offset. */
export class XmlError extends Error {}
