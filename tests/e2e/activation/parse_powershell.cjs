// Reads a JSON object of PowerShell texts, and prints for each its syntax errors, commands and variables.
const { readFileSync } = require("node:fs");
const { createRequire } = require("node:module");
const { join } = require("node:path");

const fromWeb = createRequire(join(__dirname, "../../../web/package.json"));
const { Language, Parser } = fromWeb("web-tree-sitter");

function errorsBelow(node) {
  if (node.isError || node.isMissing) return [`line ${node.startPosition.row + 1}: ${node.text}`];
  return node.children.flatMap(errorsBelow);
}

function describe(root) {
  const textsOf = (type) => root.descendantsOfType(type).map((node) => node.text);
  return { errors: errorsBelow(root), commands: textsOf("command_name"), variables: textsOf("variable") };
}

async function main() {
  await Parser.init();
  const grammar = await Language.load(fromWeb.resolve("tree-sitter-powershell/tree-sitter-powershell.wasm"));
  const parser = new Parser().setLanguage(grammar);
  const texts = Object.entries(JSON.parse(readFileSync(0, "utf8")));
  const described = texts.map(([name, text]) => [name, describe(parser.parse(text).rootNode)]);
  console.log(JSON.stringify(Object.fromEntries(described)));
}

main();
