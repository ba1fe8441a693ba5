// What the world's cloning asks of a copied expression.
#pragma once

class ZEBTQExpression;
class ZEBTQWorld;

// Makes the copy's equation anew in the factory of `world`, parsed from the copy's own text, so
// that the copy shares that world's factory; false (reported, and the copy then holds no
// equation) when the copy has none or the text does not parse there.
bool ZEBTQReparseEquation(ZEBTQExpression& copy, const ZEBTQWorld& world);
