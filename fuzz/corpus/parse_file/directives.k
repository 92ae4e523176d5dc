#if true
x = a || b && c
#else
y = f(1, [2], {3: 4})
#end
