x = 012
y = "\q"
z = 0x1g
/* never closed
